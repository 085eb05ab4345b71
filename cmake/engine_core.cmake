# The engine core: scene graph, actions, timers, director, input, sprites and buttons.
add_library(engine_core STATIC
  src/engine/node.cpp
  src/engine/actions.cpp
  src/engine/scene.cpp
  src/engine/director.cpp
  src/engine/input.cpp
  src/engine/sprite.cpp
  src/engine/button.cpp
  src/engine/focus.cpp
  src/engine/focus_ring.cpp
  src/engine/gamepad.cpp
)
target_link_libraries(engine_core PUBLIC engine_base PRIVATE tessavor_warnings)
