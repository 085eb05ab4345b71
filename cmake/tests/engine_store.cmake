# The store on real SQLite files: reading rules, failed writes, lock, backups, broken files,
# the writer killed at random moments, and long values kept with their tails.
foreach(name store store_crash store_startup store_transfer store_tail)
  tessavor_test(${name}_test SOURCES tests/engine/${name}_test.cpp
    LIBS engine_store SQLite::SQLite3)
endforeach()
