# Labels with real fonts, the device language, and the platform layer (offscreen, headless).
foreach(name label locale platform frame_stats)
  tessavor_test(${name}_test SOURCES tests/engine/${name}_test.cpp LIBS engine_gfx)
endforeach()
# Keys and game controllers (SDL's virtual joystick) through the headless platform.
tessavor_test(gamepad_test SOURCES tests/engine/gamepad_test.cpp LIBS engine_gfx)
