# Particle effects: the plist format, emission, lifetime, scaling and batched drawing.
tessavor_test(particles_test SOURCES tests/engine/particles_test.cpp
  LIBS engine_particles engine_render)
