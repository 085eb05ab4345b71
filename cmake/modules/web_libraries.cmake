# The browser's libraries are static, and SDL's packages name their static targets apart
# (SDL2::SDL2-static): the names the game's targets link are made to point at them.
foreach(target IN ITEMS SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${target} AND TARGET ${target}-static)
    add_library(${target} INTERFACE IMPORTED)
    target_link_libraries(${target} INTERFACE ${target}-static)
  endif()
endforeach()
# SDL_mixer's package names only vorbisfile; the rest of Ogg Vorbis comes after it.
find_package(Ogg CONFIG REQUIRED)
find_package(Vorbis CONFIG REQUIRED)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE Vorbis::vorbisfile Vorbis::vorbis Ogg::ogg)

# RapidJSON's headers sit in the prefix, not under /usr/include: read as a system library's, so
# the warnings of a newer compiler about them are not ours.
include_directories(SYSTEM ${RAPIDJSON_INCLUDE_DIRS})
