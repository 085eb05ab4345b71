# A short monkey run from each prepared save: the game played headless by seeded random input
# for two simulated minutes, touring every play mode from the rich, the huge (5,000 katanas) and
# the garbled saves. It
# passes when the run exits 0: no crash, no sanitizer report (the asan preset), the hub always
# reached again, and no frame that hangs (20 s: a loaded machine never fails it; the long run,
# scripts/monkey.sh, holds frames to 2 s).
foreach(save fresh rich huge garbled)
  set(every --every-scene)
  if(save STREQUAL "fresh")
    set(every "")  # a new player has only the forest and the forge open
  endif()
  set(work ${CMAKE_BINARY_DIR}/monkey-test/${save})
  add_test(NAME monkey.${save}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      XDG_DATA_HOME=${work}/data XDG_CONFIG_HOME=${work}/config
      $<TARGET_FILE:tessavor_monkey> --store ${work}/store.sqlite --save ${save} --seed 7
      --minutes 2 --draw-every 10 --slow-frame 20 ${every})
  set_tests_properties(monkey.${save} PROPERTIES TIMEOUT 900
    FAIL_REGULAR_EXPRESSION "ERROR: AddressSanitizer;runtime error:;monkey: FAIL")
endforeach()
