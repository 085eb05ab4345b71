# Labels (TTF with HarfBuzz shaping), the device language, and the desktop/headless platform
# layer (window, event pump, frame loop). They sit on the engine core's nodes and director.
add_library(engine_gfx STATIC
  src/engine/label.cpp
  src/engine/locale.cpp
  src/engine/platform.cpp
  src/engine/message_box.cpp
)
target_link_libraries(engine_gfx
  PUBLIC engine_core engine_render SDL2_ttf::SDL2_ttf
  PRIVATE tessavor_warnings)
