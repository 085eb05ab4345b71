# Frame cost of a busy scene in the offscreen renderer, against a bare SDL_RenderGeometry floor.
add_executable(frame_bench bench/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE engine_gfx benchmark::benchmark tessavor_warnings)
