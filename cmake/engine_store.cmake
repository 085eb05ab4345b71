# The persistent key-value store (SQLite, WAL) with its backups and lock.
add_library(engine_store STATIC
  src/engine/store.cpp
  src/engine/store_backup.cpp
  src/engine/store_checkpointer.cpp
  src/engine/store_files.cpp
  src/engine/store_transfer.cpp
)
target_link_libraries(engine_store PUBLIC engine_base PRIVATE SQLite::SQLite3 Threads::Threads tessavor_warnings)
