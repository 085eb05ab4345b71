# What a run leaves behind for a bug report: its log file and, after a crash, a report with a
# backtrace. The backtrace's names and lines come from libbacktrace, which GCC ships beside
# libgcc (package libgcc-<version>-dev, part of build-essential).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
  OUTPUT_VARIABLE TESSAVOR_LIBBACKTRACE OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${TESSAVOR_LIBBACKTRACE}" OR NOT EXISTS "${TESSAVOR_LIBBACKTRACE}")
  message(FATAL_ERROR "libbacktrace.a not found beside the compiler's libgcc: install build-essential")
endif()

tessavor_layer(engine_diagnostics
  FILES src/engine/run_log.* src/engine/crash_report.*
  USES engine_base
  LINKS ${TESSAVOR_LIBBACKTRACE})
