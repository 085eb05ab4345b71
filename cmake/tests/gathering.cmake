# Gathering, the forest and the mine: its rules on their own, and the real scene on the
# generated assets and fonts with the in-memory store, the recording audio engine and the
# headless renderer.
tessavor_test(gathering_test ASSETS
  SOURCES tests/game/gathering_rules_test.cpp tests/game/gathering_screen_test.cpp
    tests/game/gathering_pick_test.cpp tests/game/gathering_bonus_test.cpp tests/game/gathering_rise_test.cpp
  LIBS game_app engine_render SDL2_image::SDL2_image
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
