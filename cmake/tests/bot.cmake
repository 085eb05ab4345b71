# The player bot: its reading of the save, its decisions, its rounds as scenarios, its economy
# report; and a short run of it through the real game, whose curves must grow as the rules say.
tessavor_test(bot_test
  SOURCES tests/bot/bot_reading_test.cpp tests/bot/bot_planner_test.cpp
    tests/bot/bot_script_test.cpp tests/bot/bot_economy_test.cpp
  INCLUDES tests/game
  LIBS bot_core
  DEFINES TESSAVOR_BOT_SCENES="${CMAKE_SOURCE_DIR}/tools/bot/scenes")

# Six simulated minutes of a new player, played once (exit 0: every round played to its end);
# bot_run_test then reads what the run wrote.
set(_bot_work ${CMAKE_BINARY_DIR}/test-home/bot_run/out)
add_test(NAME bot_run
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:tessavor_bot> --game $<TARGET_FILE:tessavor> --out ${_bot_work} --minutes 6 --seed 3)
set_tests_properties(bot_run PROPERTIES FIXTURES_SETUP bot_run TIMEOUT 600)

tessavor_test(bot_run_test
  SOURCES tests/bot/bot_run_test.cpp
  DEFINES TESSAVOR_BOT_WORK="${_bot_work}")
add_dependencies(bot_run_test tessavor tessavor_bot)
set(_bot_fixture ${CMAKE_BINARY_DIR}/test-env/bot_run_test_fixture.cmake)
file(WRITE ${_bot_fixture}
  "if(bot_run_test_TESTS)\n  set_tests_properties(\${bot_run_test_TESTS} PROPERTIES FIXTURES_REQUIRED bot_run)\nendif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_bot_fixture})
