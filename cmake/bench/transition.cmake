# The longest frame of the start-up and of each change between the hub and a play mode.
add_executable(transition_bench bench/transition_bench.cpp)
target_link_libraries(transition_bench PRIVATE game_app engine_render benchmark::benchmark
  tessavor_warnings)
target_compile_definitions(transition_bench PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
add_dependencies(transition_bench tessavor_assets)
