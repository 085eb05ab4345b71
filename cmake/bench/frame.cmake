# Frame cost of a busy synthetic scene and of the real hub in the offscreen renderer, against a
# floor that sends the same batches straight to SDL.
add_executable(frame_bench bench/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE game_app engine_render benchmark::benchmark
  tessavor_warnings)
target_compile_definitions(frame_bench PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
add_dependencies(frame_bench tessavor_assets)
