# Rendering backends drawn for real in SDL's offscreen video driver.
tessavor_test(render_test SOURCES tests/engine/render_test.cpp LIBS engine_render)
# Its parts (changed pixels, text pages, the atlas index), and kept frames against frames drawn whole.
tessavor_test(render_parts_test SOURCES tests/engine/render_parts_test.cpp LIBS engine_render)
tessavor_test(kept_frame_test SOURCES tests/engine/kept_frame_test.cpp LIBS engine_render)
