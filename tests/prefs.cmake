# Helper program for the store's kill test: it is killed at random moments while writing.
add_executable(lk_prefs_writer ${CMAKE_SOURCE_DIR}/tests/prefs_writer.cpp)
target_link_libraries(lk_prefs_writer PRIVATE lk_engine)
add_dependencies(lk_tests lk_prefs_writer)
target_compile_definitions(lk_tests PRIVATE LK_PREFS_WRITER="$<TARGET_FILE:lk_prefs_writer>")
