# Fuzz targets on clang's libFuzzer, in a build of their own (the normal builds need no clang):
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLK_FUZZ=ON -DLK_WINDOWED=OFF
#   cmake --build build-fuzz --target lk_fuzz
# fuzz/run.sh TARGET SECONDS does both and runs one target on a seed corpus from the tree.
set(LK_FUZZ_TARGETS prefs hints script synth scene)
add_custom_target(lk_fuzz)
foreach(t ${LK_FUZZ_TARGETS})
  add_executable(fuzz_${t} ${CMAKE_SOURCE_DIR}/fuzz/${t}_fuzz.cpp $<TARGET_OBJECTS:lk_app> $<TARGET_OBJECTS:lk_game>)
  target_link_libraries(fuzz_${t} PRIVATE lk_engine)
  target_link_options(fuzz_${t} PRIVATE -fsanitize=fuzzer)
  add_dependencies(lk_fuzz fuzz_${t})
endforeach()
