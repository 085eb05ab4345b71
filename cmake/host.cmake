# The desktop host: adverts, sharing, connectivity, web pages and settings.ini.
add_library(tessavor_host STATIC
  src/host/host.cpp
  src/host/host_settings.cpp
)
target_include_directories(tessavor_host PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tessavor_host PUBLIC engine_base PRIVATE SDL2::SDL2 tessavor_warnings)
