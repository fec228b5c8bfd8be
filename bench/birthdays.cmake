# The birthday reminder builder on 100 000 friends and 200 000 relatives against the bare
# INSERT ... SELECT statements on a held connection; the reminder list's reset.
add_executable(bench_birthdays ${CMAKE_CURRENT_LIST_DIR}/bench_birthdays.cpp)
target_link_libraries(bench_birthdays PRIVATE velnori_contacts benchmark::benchmark)
target_compile_definitions(bench_birthdays PRIVATE VELNORI_SHIPPED_DB="${VELNORI_SHIPPED_DB}")
add_dependencies(bench_birthdays velnori_shipped_db)
