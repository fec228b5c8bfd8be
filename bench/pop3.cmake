# 1 000 mixed messages from the Dovecot peer of the tests: the program's POP3 client and
# GMime decoding against Python's poplib + email, side by side. Needs dovecot and python3.
add_executable(bench_pop3 ${CMAKE_CURRENT_LIST_DIR}/bench_pop3.cpp)
target_link_libraries(bench_pop3 PRIVATE velnori_mail)
target_compile_definitions(bench_pop3 PRIVATE VELNORI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
