# 1 000 mixed messages from the Dovecot peer of the tests: the program's POP3 client and
# GMime decoding against Python's poplib + email, side by side. Needs dovecot and python3.
add_executable(bench_pop3 ${CMAKE_CURRENT_LIST_DIR}/bench_pop3.cpp)
target_link_libraries(bench_pop3 PRIVATE velnori_mail)
target_compile_definitions(bench_pop3 PRIVATE VELNORI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The kept list with 100 000 kept messages: open and search against their bare SELECTs.
add_executable(bench_pop3_keptlist ${CMAKE_CURRENT_LIST_DIR}/bench_pop3_keptlist.cpp)
target_link_libraries(bench_pop3_keptlist PRIVATE velnori_mail benchmark::benchmark)
target_compile_definitions(bench_pop3_keptlist PRIVATE VELNORI_SHIPPED_DB="${VELNORI_SHIPPED_DB}")
add_dependencies(bench_pop3_keptlist velnori_shipped_db)
