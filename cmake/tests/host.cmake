# The desktop host: settings.ini, the method table, connectivity, sharing, web addresses.
tessavor_test(host_test SOURCES tests/host/host_test.cpp LIBS tessavor_host SDL2::SDL2)
