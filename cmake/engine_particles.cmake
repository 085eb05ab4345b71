# Particle effects: emitter nodes loaded from ".plist" property lists (pugixml).
add_library(engine_particles STATIC
  src/engine/particles.cpp
)
target_link_libraries(engine_particles
  PUBLIC engine_core
  PRIVATE pugixml::pugixml tessavor_warnings)
