# The engine's ground floor: logging, asset access, random engine, wall clock, calendar and
# numbers as text.
add_library(engine_base STATIC
  src/engine/log.cpp
  src/engine/assets.cpp
  src/engine/random.cpp
  src/engine/clock.cpp
  src/engine/calendar.cpp
  src/engine/number_text.cpp
  src/engine/paths.cpp
  src/engine/render/renderer.cpp
)
target_include_directories(engine_base PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(engine_base PUBLIC Threads::Threads PRIVATE tessavor_warnings)
