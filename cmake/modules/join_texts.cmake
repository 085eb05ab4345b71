# cmake -DLIST=FILE -DOUT=FILE -P join_texts.cmake: writes the files named in LIST (one path a
# line) one after the other into OUT.
file(STRINGS ${LIST} files)
set(text "")
foreach(f IN LISTS files)
  file(READ ${f} part)
  string(APPEND text "${part}\n")
endforeach()
file(WRITE ${OUT} "${text}")
