# The renderer benchmark needs the desktop platform layer: built only with LK_WINDOWED.
#   lk_render_bench [FRAMES]           frame time, busy scene against an empty frame
#   bench/window_start.sh GAME [RUNS]  cold start to the first presented frame
#   bench/scene_change.sh [BENCH] [RUNS] a scene change to its first presented frame (lk_scene_bench)
if(TARGET lk_platform)
  add_executable(lk_render_bench ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp)
  target_link_libraries(lk_render_bench PRIVATE lk_engine lk_platform)
  add_executable(lk_scene_bench ${CMAKE_SOURCE_DIR}/bench/scene_change_bench.cpp $<TARGET_OBJECTS:lk_app> $<TARGET_OBJECTS:lk_game>)
  target_link_libraries(lk_scene_bench PRIVATE lk_engine lk_platform)
  # The window's own frame loop changes from the menu to a drawn level and on to the next, and
  # shows each new scene's first frame (lk_scene_bench fails on one it never shows).
  find_program(LK_XVFB Xvfb)
  if(LK_XVFB)
    add_test(NAME windowed_scene_changes COMMAND sh -c
      ". '${CMAKE_SOURCE_DIR}/tests/xvfb.sh' && lk_xvfb_run '$<TARGET_FILE:lk_scene_bench>' MainMenu Level013 Level004 MainMenu")
    set_tests_properties(windowed_scene_changes PROPERTIES
      ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy;LATCHKEY_WINDOW_SIZE=480x800" TIMEOUT 60 LABELS windowed)
  endif()
endif()
