# Scenario files: parsing, conditions, patterns, the CSV record and the runner that plays them.
tessavor_layer(engine_scenario
  FILES src/engine/scenario.* src/engine/scenario_*
  USES engine_core engine_gfx engine_ui engine_store engine_physics)
