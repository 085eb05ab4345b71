# Store write latency against a whole-file-rewrite floor, and read latency.
add_executable(store_bench bench/store_bench.cpp)
target_link_libraries(store_bench PRIVATE engine_store benchmark::benchmark tessavor_warnings)
