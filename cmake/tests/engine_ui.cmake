# The scroll view and the text box, driven through the real director and input dispatch.
foreach(name scroll_view edit_box)
  tessavor_test(${name}_test SOURCES tests/engine/${name}_test.cpp LIBS engine_ui)
endforeach()
