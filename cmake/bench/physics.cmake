# Contact finding against an all-pairs test of the same shapes, at several body counts.
add_executable(physics_bench bench/physics_bench.cpp)
target_link_libraries(physics_bench PRIVATE engine_physics benchmark::benchmark tessavor_warnings)
