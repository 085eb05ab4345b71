# Store write latency against plain SQLite with the same settings and a whole-file-rewrite
# floor, and read latency.
add_executable(store_bench bench/store_bench.cpp)
target_link_libraries(store_bench PRIVATE engine_store SQLite::SQLite3 benchmark::benchmark tessavor_warnings)
