# Contacts: shape pairs under rotation and scale, begin-once, masks, disabling, removal in callbacks.
tessavor_test(physics_test SOURCES tests/engine/physics_test.cpp LIBS engine_physics)
