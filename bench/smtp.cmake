# One message to 100 recipients against the aiosmtpd peer of the tests: the program's SMTP
# conversation against Python's smtplib, side by side. Needs /usr/bin/python3 with aiosmtpd.
add_executable(bench_smtp ${CMAKE_CURRENT_LIST_DIR}/bench_smtp.cpp)
target_link_libraries(bench_smtp PRIVATE velnori_mail)
target_compile_definitions(bench_smtp PRIVATE VELNORI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
