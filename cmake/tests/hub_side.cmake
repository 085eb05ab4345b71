# The hub's quest panel and side panels in-process: real hub scenes on the offscreen renderer
# with the built assets.
tessavor_test(hub_side_test ASSETS SOURCES tests/game/hub_side_test.cpp
  LIBS game_app engine_gfx engine_render engine_audio tessavor_host)
