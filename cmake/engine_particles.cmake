# Particle effects: emitter nodes loaded from ".plist" property lists (pugixml).
tessavor_layer(engine_particles
  FILES src/engine/particles.*
  USES engine_core
  LINKS pugixml::pugixml)
