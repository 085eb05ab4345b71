# Widgets on the engine core: the vertical scroll view and the single-line text box.
add_library(engine_ui STATIC
  src/engine/scroll_view.cpp
  src/engine/edit_box.cpp
)
target_link_libraries(engine_ui PUBLIC engine_gfx PRIVATE tessavor_warnings)
