# Contacts between shapes attached to nodes: a broadphase tree and exact shape tests.
add_library(engine_physics STATIC src/engine/physics.cpp)
target_link_libraries(engine_physics PUBLIC engine_core box2d::box2d PRIVATE tessavor_warnings)
