# Tests of the engine core: scene graph, actions, timers, director, input, sprites and buttons.
set(_engine_core_tests
  node_test.cpp actions_test.cpp scheduler_test.cpp director_test.cpp input_test.cpp
  button_test.cpp random_test.cpp calendar_test.cpp number_text_test.cpp
  asset_paths_test.cpp)
list(TRANSFORM _engine_core_tests PREPEND tests/engine/)
tessavor_test(engine_core_tests SOURCES ${_engine_core_tests} INCLUDES tests/engine LIBS engine_core)
