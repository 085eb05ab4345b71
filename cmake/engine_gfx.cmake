# Labels (TTF with HarfBuzz shaping), the device language, and the desktop/headless platform
# layer (window, event pump, frame loop). They sit on the engine core's nodes and director.
add_library(engine_gfx STATIC
  src/engine/label.cpp
  src/engine/locale.cpp
  src/engine/platform.cpp
  src/engine/gamepad_sdl.cpp
  src/engine/frame_stats.cpp
  src/engine/fullscreen.cpp
  src/engine/message_box.cpp
)
target_link_libraries(engine_gfx
  PUBLIC engine_core engine_render SDL2_ttf::SDL2_ttf
  PRIVATE tessavor_warnings)
# Full screen on a bare X server needs to ask X whether a window manager runs.
find_package(X11)
if(X11_FOUND)
  target_compile_definitions(engine_gfx PRIVATE TESSAVOR_HAVE_X11)
  target_link_libraries(engine_gfx PRIVATE X11::X11)
endif()
