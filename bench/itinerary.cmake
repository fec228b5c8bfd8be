# The itinerary reminder builder, the reminder list's reset and the query window's search on
# 100 000 entries, each against its bare statement on a held connection.
add_executable(bench_itinerary ${CMAKE_CURRENT_LIST_DIR}/bench_itinerary.cpp)
target_link_libraries(bench_itinerary PRIVATE velnori_schedule benchmark::benchmark)
target_compile_definitions(bench_itinerary PRIVATE VELNORI_SHIPPED_DB="${VELNORI_SHIPPED_DB}")
add_dependencies(bench_itinerary velnori_shipped_db)
