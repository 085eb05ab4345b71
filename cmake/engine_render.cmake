# Rendering backends: SDL (window or offscreen) and null (no video), and PNG writing.
add_library(engine_render STATIC
  src/engine/render/sdl_renderer.cpp
  src/engine/render/sdl_software_batch.cpp
  src/engine/render/picture_decoder.cpp
  src/engine/render/null_renderer.cpp
  src/engine/render/picture_file.cpp
  src/engine/render/dirty_region.cpp
  src/engine/render/recorded_frame.cpp
  src/engine/render/shelf_packer.cpp
  src/engine/render/atlas_index.cpp
)
target_link_libraries(engine_render
  PUBLIC engine_base SDL2::SDL2 SDL2_image::SDL2_image
  PRIVATE tessavor_warnings)
