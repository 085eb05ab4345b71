# The persistent key-value store (SQLite, WAL) with its backups and lock.
tessavor_layer(engine_store
  FILES src/engine/store.* src/engine/store_*
  USES engine_base
  LINKS SQLite::SQLite3 Threads::Threads)
