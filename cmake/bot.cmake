# The player bot (tools/bot): plays a new player's first hours through the real game, round after
# round, and writes the economy's curves and a summary. scripts/bot.sh runs it and plots.
add_library(bot_core STATIC
  tools/bot/store_dump.cpp
  tools/bot/player.cpp
  tools/bot/upgrades.cpp
  tools/bot/planner.cpp
  tools/bot/round_script.cpp
  tools/bot/economy.cpp
  tools/bot/game_run.cpp)
target_include_directories(bot_core PUBLIC ${CMAKE_SOURCE_DIR}/tools/bot)
# It reads saves and writes scenarios: the key table and the codec, no scene.
target_link_libraries(bot_core PUBLIC game_codec data_keys engine_scenario PRIVATE tessavor_warnings)

add_executable(tessavor_bot tools/bot/bot_main.cpp)
target_compile_definitions(tessavor_bot PRIVATE TESSAVOR_BOT_SCENES="${CMAKE_SOURCE_DIR}/tools/bot/scenes")
target_link_libraries(tessavor_bot PRIVATE bot_core tessavor_warnings)
