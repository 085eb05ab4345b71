# Tests of what a run leaves for a bug report: the rotated log file and the crash reports.
tessavor_test(engine_diagnostics_tests
  SOURCES tests/engine/run_log_test.cpp tests/engine/crash_report_test.cpp
  INCLUDES tests/engine tests/install LIBS engine_diagnostics)
