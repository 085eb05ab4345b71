# Rendering backends: SDL (window or offscreen) and null (no video), and PNG writing.
tessavor_layer(engine_render
  FILES src/engine/render/*
  EXCLUDE src/engine/render/renderer.*
  USES engine_base SDL2::SDL2 SDL2_image::SDL2_image)
