# The keyboard and pad focus's share of a long player's hub frame, against that frame.
add_executable(focus_bench bench/focus_bench.cpp)
target_link_libraries(focus_bench PRIVATE game_app engine_render benchmark::benchmark
  tessavor_warnings)
target_compile_definitions(focus_bench PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
add_dependencies(focus_bench tessavor_assets)
