# Rendering backends drawn for real in SDL's offscreen video driver.
tessavor_test(render_test SOURCES tests/engine/render_test.cpp LIBS engine_render)
