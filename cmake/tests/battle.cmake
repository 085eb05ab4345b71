# The battles: their arithmetic alone (with what every mode's rules are handed), then gate
# defence and the tower as whole scenes on the generated assets, the in-memory store, the
# recording audio engine and the headless renderer.
tessavor_test(battle_rules_test SOURCES tests/game/battle_rules_test.cpp tests/game/rules_io_test.cpp
  LIBS game_app engine_render)
tessavor_test(battle_scene_test ASSETS
  SOURCES tests/game/gate_scene_test.cpp tests/game/gate_end_panel_test.cpp tests/game/tower_scene_test.cpp
    tests/game/battle_labels_test.cpp tests/game/gate_counter_test.cpp
  LIBS game_app engine_render tessavor_host SDL2_image::SDL2_image
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
