# The hub's build at growing store sizes against an empty store's hub in the same run.
add_executable(hub_bench bench/hub_bench.cpp)
target_link_libraries(hub_bench PRIVATE game_app engine_render benchmark::benchmark
  tessavor_warnings)
target_compile_definitions(hub_bench PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
add_dependencies(hub_bench tessavor_assets)
