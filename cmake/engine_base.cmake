# The engine's ground floor: logging, asset access, random engine, wall clock, calendar, numbers
# as text, paths, geometry and the renderer's interface.
tessavor_layer(engine_base
  FILES src/engine/log.* src/engine/assets.* src/engine/random.* src/engine/clock.*
    src/engine/calendar.* src/engine/number_text.*
    src/engine/paths.* src/engine/geometry.h src/engine/render/renderer.*
  USES Threads::Threads)
