# The engine core: scene graph, actions, timers, director, input, sprites and buttons.
tessavor_layer(engine_core
  FILES src/engine/node.* src/engine/actions.* src/engine/scene.* src/engine/director.*
    src/engine/input.* src/engine/sprite.* src/engine/button.*
  USES engine_base)
