# Contacts: shape pairs under rotation and scale, begin-once, masks, disabling, removal in callbacks.
add_executable(physics_test tests/engine/physics_test.cpp)
target_link_libraries(physics_test PRIVATE engine_physics GTest::gtest_main tessavor_warnings)
gtest_discover_tests(physics_test DISCOVERY_TIMEOUT 60)
