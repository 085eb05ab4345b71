# Labels with real fonts, the device language, and the platform layer (offscreen, headless).
foreach(name label locale platform frame_stats)
  tessavor_test(${name}_test SOURCES tests/engine/${name}_test.cpp LIBS engine_gfx)
endforeach()
