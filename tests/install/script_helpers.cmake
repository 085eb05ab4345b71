# What the install tests' scripts share. fail(text...) stops the script with the texts joined.
function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()
