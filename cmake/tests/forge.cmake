# The forge: its rules and design draw on the real in-memory store, and the whole scene on the
# generated assets and fonts with the recording audio engine and the headless renderer.
tessavor_test(forge_rules_test
  SOURCES tests/game/forge_rules_test.cpp tests/game/forge_design_test.cpp
  LIBS game_app engine_render
  DEFINES TESSAVOR_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
tessavor_test(forge_scene_test ASSETS
  SOURCES tests/game/forge_scene_test.cpp tests/game/forge_result_test.cpp tests/game/forge_veil_test.cpp
  LIBS game_app engine_render tessavor_host SDL2_image::SDL2_image
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
