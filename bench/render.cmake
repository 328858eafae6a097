# The renderer benchmark needs the desktop platform layer: built only with LK_WINDOWED.
#   lk_render_bench [FRAMES]           frame time, busy scene against an empty frame
#   bench/window_start.sh GAME [RUNS]  cold start to the first presented frame
if(TARGET lk_platform)
  add_executable(lk_render_bench ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp)
  target_link_libraries(lk_render_bench PRIVATE lk_engine lk_platform)
endif()
