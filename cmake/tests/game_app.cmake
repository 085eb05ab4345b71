# Start-up and the loading screen, in-process on the headless platform.
tessavor_test(app_test ASSETS SOURCES tests/game/app_test.cpp
  LIBS game_app engine_gfx engine_audio tessavor_host)

# The scenario parser.
tessavor_test(scenario_parse_test SOURCES tests/engine/scenario_parse_test.cpp LIBS engine_scenario)

# The command line.
tessavor_test(options_test SOURCES tests/game/options_test.cpp LIBS game_app)

# The scenario runner against a small scene.
tessavor_test(scenario_runner_test SOURCES tests/engine/scenario_runner_test.cpp
  INCLUDES tests/engine LIBS engine_scenario)

# The doors between scenes and the scene factory behind them.
tessavor_test(scene_doors_test ASSETS SOURCES tests/game/scene_doors_test.cpp
  LIBS game_app engine_render
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
