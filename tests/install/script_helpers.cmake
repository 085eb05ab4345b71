# What the install tests' scripts share: today's policies, and fail(text...), which stops the
# script with the texts joined.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()
