# The laws window on 5 000 laws of 20 000 characters each: the full list, a re-sort and a
# search in the law texts, each against its bare SELECT on a held connection.
add_executable(bench_laws ${CMAKE_CURRENT_LIST_DIR}/bench_laws.cpp)
target_link_libraries(bench_laws PRIVATE velnori_schedule benchmark::benchmark)
target_compile_definitions(bench_laws PRIVATE VELNORI_SHIPPED_DB="${VELNORI_SHIPPED_DB}")
add_dependencies(bench_laws velnori_shipped_db)
