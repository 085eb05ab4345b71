# The browser build (the `web` preset, scripts/web.sh): the game as WebAssembly, its page, service
# worker and manifest, and the asset tree drawn on the host, packed into one static folder.
if(NOT EMSCRIPTEN)
  return()
endif()

set(TESSAVOR_HOST_ASSET_DIR "" CACHE PATH "The asset tree drawn by a host build (build/<preset>/assets)")
set(TESSAVOR_WEB_SITE_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the static site is written")
if(NOT IS_DIRECTORY "${TESSAVOR_HOST_ASSET_DIR}/img")
  message(FATAL_ERROR "TESSAVOR_HOST_ASSET_DIR must name a drawn asset tree (scripts/web.sh makes one)")
endif()
set(TESSAVOR_WEB_FONT_DIR "${TESSAVOR_HOST_ASSET_DIR}/../web-fonts/fonts" CACHE PATH
  "The fonts cut to the game's texts (a host build's tessavor_web_fonts), laid over the tree's")

# What the page downloads: the host's tree with the cut fonts in place of the whole ones.
set(TESSAVOR_WEB_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(_assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
file(GLOB_RECURSE _host_assets CONFIGURE_DEPENDS ${TESSAVOR_HOST_ASSET_DIR}/*)
set(_cut_fonts "")
set(_web_fonts)
if(IS_DIRECTORY "${TESSAVOR_WEB_FONT_DIR}")
  set(_cut_fonts ${TESSAVOR_WEB_FONT_DIR})
  file(GLOB _web_fonts CONFIGURE_DEPENDS ${TESSAVOR_WEB_FONT_DIR}/*.ttf)
else()
  message(WARNING "No cut fonts in ${TESSAVOR_WEB_FONT_DIR}: the page downloads the whole fonts")
endif()
set(_host_manifest ${TESSAVOR_HOST_ASSET_DIR}/../assetgen-outputs.txt)
add_custom_command(
  OUTPUT ${_assets_stamp}
  COMMAND ${CMAKE_COMMAND} -DHOST=${TESSAVOR_HOST_ASSET_DIR} -DMANIFEST=${_host_manifest}
    -DDATA=${CMAKE_SOURCE_DIR}/assets -DFONTS=${_cut_fonts} -DOUT=${TESSAVOR_WEB_ASSET_DIR}
    -P ${CMAKE_SOURCE_DIR}/cmake/modules/web_asset_tree.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${_assets_stamp}
  DEPENDS ${_host_assets} ${_web_fonts} ${_host_manifest} ${CMAKE_SOURCE_DIR}/cmake/modules/web_asset_tree.cmake
  COMMENT "Laying out the browser's asset tree"
  VERBATIM)
add_custom_target(tessavor_web_assets DEPENDS ${_assets_stamp})

# A run's log goes to the browser's console and a crash stops the page with its message (page.js):
# the desktop's log files and crash reports, and the start-up that arms them, have no part here.
add_library(engine_diagnostics INTERFACE)
get_target_property(_app_sources game_app SOURCES)
list(FILTER _app_sources EXCLUDE REGEX "/run_records\\.cpp$")
set_target_properties(game_app PROPERTIES SOURCES "${_app_sources}")

# No threads in the browser: the parts that use one on the desktop have a browser file instead.
function(tessavor_web_swap target desktop_file web_file)
  get_target_property(sources ${target} SOURCES)
  set(before "${sources}")
  list(TRANSFORM sources REPLACE "^.*/${desktop_file}$" "${CMAKE_SOURCE_DIR}/${web_file}")
  # A desktop file renamed or moved must not slip into the browser build unnoticed.
  if(sources STREQUAL before)
    message(FATAL_ERROR "${target} has no ${desktop_file} for ${web_file} to stand in for")
  endif()
  set_target_properties(${target} PROPERTIES SOURCES "${sources}")
endfunction()
tessavor_web_swap(engine_store store_checkpointer.cpp src/engine/web/store_checkpointer_web.cpp)
tessavor_web_swap(engine_render picture_decoder.cpp src/engine/web/picture_decoder_web.cpp)
tessavor_web_swap(engine_scenario scenario_pattern.cpp src/engine/web/scenario_pattern_web.cpp)
# The scenario's regular expressions report a bad pattern by exception.
target_compile_options(engine_scenario PRIVATE -fexceptions)

# The browser's side of the engine: the copy of the save in the browser's storage (below the
# store, which tells it of each commit), and above the rest the frame loop, the text field over a
# text box and what the page may read of the game.
tessavor_layer(engine_web_storage FILES src/engine/web/web_storage.* USES engine_base)
target_link_libraries(engine_store PUBLIC engine_web_storage)
tessavor_layer(engine_web
  FILES src/engine/web/web_loop.* src/engine/web/web_text_field.* src/engine/web/web_inspect.*
  USES engine_gfx engine_ui engine_store engine_scenario engine_web_storage)

# posix_web.cpp gives link() and flock() their browser meaning for the whole program: an object
# of the executable's own, so it is taken before the C library's.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.txt "[\"$autoResumeAudioContext\", \"$dynCall\"]")
add_executable(tessavor src/main_web.cpp src/engine/web/posix_web.cpp)
target_compile_definitions(tessavor PRIVATE TESSAVOR_VERSION="${PROJECT_VERSION}")
target_link_libraries(tessavor PRIVATE game_app engine_web engine_gfx engine_audio tessavor_host
  tessavor_warnings)
set_target_properties(tessavor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESSAVOR_WEB_SITE_DIR})
target_link_options(tessavor PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_tessavor_frame_count','_tessavor_page_hidden','_tessavor_page_shown','_tessavor_page_closing','_tessavor_text_changed','_tessavor_text_done','_tessavor_sync_done','_tessavor_sync_pending','_tessavor_inspect']"
  # SDL's browser audio resumes its context through this helper, and dynCall runs its callbacks
  # (from a file: a shell would read the names' "$" as its own).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.txt"
  --preload-file "${TESSAVOR_WEB_ASSET_DIR}@/assets"
  --exclude-file "*.tmp"
)
add_dependencies(tessavor tessavor_web_assets)
set_property(TARGET tessavor APPEND PROPERTY LINK_DEPENDS ${_assets_stamp})

# The page, the service worker (its cache named after every file's content) and the manifest, and
# a compressed copy of each file for servers that send them.
find_program(TESSAVOR_NODE node REQUIRED)
set(TESSAVOR_WEB_ICON_DIR "${TESSAVOR_HOST_ASSET_DIR}/../web-icons" CACHE PATH
  "The web app's icons (a host build's tessavor_web_icons)")
file(GLOB TESSAVOR_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(_site_stamp ${CMAKE_BINARY_DIR}/site.stamp)
add_custom_command(
  OUTPUT ${_site_stamp}
  COMMAND ${TESSAVOR_NODE} ${CMAKE_SOURCE_DIR}/tools/web/site.mjs
    --page ${CMAKE_SOURCE_DIR}/web --site ${TESSAVOR_WEB_SITE_DIR}
    --icons ${TESSAVOR_WEB_ICON_DIR} --version ${PROJECT_VERSION}
  COMMAND ${CMAKE_COMMAND} -E touch ${_site_stamp}
  DEPENDS tessavor ${TESSAVOR_WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/tools/web/site.mjs
  COMMENT "Writing the page, service worker and manifest"
  VERBATIM)
add_custom_target(tessavor_site ALL DEPENDS ${_site_stamp})
