# The scroll view and the text box, driven through the real director and input dispatch.
# The scroll view's tests also put particle effects in its rows.
tessavor_test(scroll_view_test SOURCES tests/engine/scroll_view_test.cpp LIBS engine_ui engine_particles)
tessavor_test(edit_box_test SOURCES tests/engine/edit_box_test.cpp LIBS engine_ui)
# Keyboard and pad focus over buttons, text boxes and scroll views, through the real dispatch.
tessavor_test(focus_test SOURCES tests/engine/focus_test.cpp INCLUDES tests/engine LIBS engine_ui)
