# The daily reward through kills and restarts: real hubs on a real store file, a forked copy
# killed with SIGKILL.
tessavor_test(hub_login_test ASSETS SOURCES tests/game/hub_login_test.cpp
  LIBS game_app engine_render engine_audio tessavor_host
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
