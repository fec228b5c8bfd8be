# Start-up to the first paint: the program's own start against an empty Qt MDI program built
# the same way, and the harness that runs them alternately (bench_startup).
add_executable(bench_startup_velnori bench_startup.cpp)
target_compile_definitions(bench_startup_velnori PRIVATE BENCH_STARTUP_VELNORI)
target_link_libraries(bench_startup_velnori PRIVATE velnori_app)

add_executable(bench_startup_empty bench_startup.cpp)
target_compile_definitions(bench_startup_empty PRIVATE BENCH_STARTUP_EMPTY)
target_link_libraries(bench_startup_empty PRIVATE Qt6::Widgets)

add_executable(bench_startup bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE velnori_db)
add_dependencies(bench_startup bench_startup_velnori bench_startup_empty velnori_shipped_db)
