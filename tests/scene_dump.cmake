# lk_scene_dump: prints a scene as built (tools/scene_dump.cpp), for diffing scene edits.
add_executable(lk_scene_dump ${CMAKE_SOURCE_DIR}/tools/scene_dump.cpp ${LK_APP_LIB_SRC} $<TARGET_OBJECTS:lk_game>)
target_link_libraries(lk_scene_dump PRIVATE lk_engine)

# --validate reports template and repeat faults of every scene with file and line.
add_test(NAME app_validate_template_faults COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/templates/root' '$<TARGET_FILE:latchkey>' --validate 2>err6.txt; rc=$?; cat err6.txt; test $rc -eq 1 && grep -q \"menu/Menu.json:4: object 'a': unknown template 'solt' (known: slot)\" err6.txt && grep -q \"row/Row.json:5: object 'slot{i}': grid: \\\"rows\\\" is a whole number from 1 to 400\" err6.txt")
