# The hub's panels on real hubs as a player meets them: the panels that open by themselves come
# up one at a time, the help pages fill the boxes of their pictures, the panels veil the room,
# the floating message has its plate.
tessavor_test(hub_panels_test ASSETS SOURCES tests/game/hub_arrivals_test.cpp tests/game/hub_help_pages_test.cpp
    tests/game/hub_veils_test.cpp tests/game/popup_plate_test.cpp
  LIBS game_app engine_render engine_audio tessavor_host
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
