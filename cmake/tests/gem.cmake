# Gem mining: the energy arithmetic, the row draws and the reward on their own, and the whole
# scene on the generated assets, the in-memory store, the recording audio engine and the
# headless renderer.
tessavor_test(gem_test ASSETS
  SOURCES tests/game/gem_energy_test.cpp tests/game/gem_row_test.cpp tests/game/gem_scene_test.cpp
    tests/game/gem_run_test.cpp tests/game/gem_desktop_test.cpp tests/game/gem_veil_test.cpp
    tests/game/gem_swipe_test.cpp
  LIBS game_app engine_render engine_gfx SDL2_image::SDL2_image
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
