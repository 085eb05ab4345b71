# The desktop host: adverts, sharing, connectivity, web pages and settings.ini.
tessavor_layer(tessavor_host FILES src/host/* USES engine_base LINKS SDL2::SDL2)
