# The fuzzer: the readers of hostile files fed mutated copies of the project's own scenario
# files, language files and saves (tools/fuzz; a short run in the tests, long ones in
# scripts/monkey.sh).
add_executable(tessavor_fuzz
  ${CMAKE_SOURCE_DIR}/tools/fuzz/fuzz_main.cpp
  ${CMAKE_SOURCE_DIR}/tools/fuzz/mutate.cpp)
target_include_directories(tessavor_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_compile_definitions(tessavor_fuzz PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}"
  TESSAVOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(tessavor_fuzz PRIVATE game_app engine_scenario engine_store
  Threads::Threads tessavor_warnings)
add_dependencies(tessavor_fuzz tessavor_assets)
