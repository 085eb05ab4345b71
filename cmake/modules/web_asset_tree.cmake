# cmake -DHOST=<host asset tree> -DMANIFEST=<its generator's list> -DDATA=<source assets/>
#       -DFONTS=<cut fonts, or empty> -DOUT=<tree> -P web_asset_tree.cmake
# The browser's asset tree, made anew: what the host's generator drew (by its list, so a file an
# older generator left behind is not shipped), the hand-written data from the source tree, and
# the fonts, cut ones in place of the whole where there are. The data are the files assets.cmake
# copies into the host tree (the same globs).
file(REMOVE_RECURSE ${OUT})
file(STRINGS ${MANIFEST} drawn)
foreach(rel IN LISTS drawn)
  get_filename_component(dir ${OUT}/${rel} DIRECTORY)
  file(COPY ${HOST}/${rel} DESTINATION ${dir})
endforeach()
file(GLOB_RECURSE data RELATIVE ${DATA} ${DATA}/language/*.json ${DATA}/img/effect/*.plist ${DATA}/data/*.json)
foreach(rel IN LISTS data)
  get_filename_component(dir ${OUT}/${rel} DIRECTORY)
  file(COPY ${DATA}/${rel} DESTINATION ${dir})
endforeach()
file(GLOB fonts ${HOST}/fonts/*.ttf)
file(COPY ${fonts} DESTINATION ${OUT}/fonts)
if(FONTS)
  file(GLOB cut ${FONTS}/*.ttf)
  file(COPY ${cut} DESTINATION ${OUT}/fonts)
endif()
