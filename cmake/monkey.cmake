# The monkey: the game played headless by seeded random input (tools/monkey, scripts/monkey.sh).
add_executable(tessavor_monkey
  ${CMAKE_SOURCE_DIR}/tools/monkey/monkey.cpp
  ${CMAKE_SOURCE_DIR}/tools/monkey/monkey_main.cpp
  ${CMAKE_SOURCE_DIR}/tools/monkey/prepared_saves.cpp
  ${CMAKE_SOURCE_DIR}/tools/monkey/watchdog.cpp)
target_include_directories(tessavor_monkey PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_compile_definitions(tessavor_monkey PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
target_link_libraries(tessavor_monkey PRIVATE game_app engine_gfx engine_audio tessavor_host
  Threads::Threads tessavor_warnings)
add_dependencies(tessavor_monkey tessavor_assets)
