# The store on real SQLite files: reading rules, failed writes, lock, backups, broken files,
# and the writer killed at random moments.
foreach(name store store_crash store_startup store_transfer)
  tessavor_test(${name}_test SOURCES tests/engine/${name}_test.cpp
    LIBS engine_store SQLite::SQLite3)
endforeach()
