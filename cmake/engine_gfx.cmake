# Labels (TTF with HarfBuzz shaping), the device language, and the desktop/headless platform
# layer (window, event pump, game controllers, frame loop). They sit on the engine core's nodes
# and director.
tessavor_layer(engine_gfx
  FILES src/engine/label.* src/engine/locale.* src/engine/platform.* src/engine/gamepad_sdl.*
    src/engine/frame_stats.* src/engine/fullscreen.* src/engine/message_box.*
  USES engine_core engine_render SDL2_ttf::SDL2_ttf)
# Full screen on a bare X server needs to ask X whether a window manager runs.
find_package(X11)
if(X11_FOUND)
  target_compile_definitions(engine_gfx PRIVATE TESSAVOR_HAVE_X11)
  target_link_libraries(engine_gfx PRIVATE X11::X11)
endif()
