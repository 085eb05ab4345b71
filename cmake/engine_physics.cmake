# Contacts between shapes attached to nodes: a broadphase tree and exact shape tests.
tessavor_layer(engine_physics FILES src/engine/physics.* USES engine_core box2d::box2d)
