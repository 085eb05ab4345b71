# The engine core: scene graph, actions, timers, director, input, sprites and buttons, keyboard
# and pad focus.
tessavor_layer(engine_core
  FILES src/engine/node.* src/engine/actions.* src/engine/scene.* src/engine/director.*
    src/engine/input.* src/engine/sprite.* src/engine/button.* src/engine/focus.*
    src/engine/focus_ring.* src/engine/gamepad.* src/engine/held_keys.* src/engine/window_control.*
  USES engine_base)
