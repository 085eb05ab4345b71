# The game's CPU in a real window (an X server, Mesa's software OpenGL) against the minimal SDL
# loop in the same window, started in turn by the benchmark and sampled from /proc.
add_executable(min_sdl_loop bench/min_sdl_loop.cpp)
target_link_libraries(min_sdl_loop PRIVATE SDL2::SDL2 tessavor_warnings)
add_executable(cpu_bench bench/cpu_bench.cpp)
target_link_libraries(cpu_bench PRIVATE benchmark::benchmark tessavor_warnings)
target_compile_definitions(cpu_bench PRIVATE TESSAVOR_GAME="$<TARGET_FILE:tessavor>"
  TESSAVOR_MIN_LOOP="$<TARGET_FILE:min_sdl_loop>")
add_dependencies(cpu_bench tessavor min_sdl_loop)
