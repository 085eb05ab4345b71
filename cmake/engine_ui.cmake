# Widgets on the engine core: the vertical scroll view and the single-line text box.
tessavor_layer(engine_ui FILES src/engine/scroll_view.* src/engine/edit_box.* USES engine_gfx)
