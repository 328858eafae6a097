# lk_scene_dump: prints a scene as built (tools/scene_dump.cpp), for diffing scene edits.
add_executable(lk_scene_dump ${CMAKE_SOURCE_DIR}/tools/scene_dump.cpp $<TARGET_OBJECTS:lk_app> $<TARGET_OBJECTS:lk_game>)
target_link_libraries(lk_scene_dump PRIVATE lk_engine)

# --validate reports template and repeat faults of every scene with file and line.
add_test(NAME app_validate_template_faults COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/templates/root' '$<TARGET_FILE:latchkey>' --validate 2>err6.txt; rc=$?; cat err6.txt; test $rc -eq 1 && grep -q \"menu/Menu.json:4: object 'a': unknown template 'solt' (known: slot)\" err6.txt && grep -q \"row/Row.json:5: object 'slot{i}': grid: \\\"rows\\\" is a whole number from 1 to 400\" err6.txt")

# The dump tool keeps working: the tree, the pairs and the taps of a level.
add_test(NAME scene_dump_prints_a_level COMMAND sh -c
  "'$<TARGET_FILE:lk_scene_dump>' Level005 > dump.txt 2>/dev/null; rc=$?; test $rc -eq 0 && grep -q '^Inventory/slot6 {' dump.txt && grep -q '^Inventory/bar image < Inventory/slot1 image$' dump.txt && grep -q ': bell$' dump.txt")
set_tests_properties(scene_dump_prints_a_level PROPERTIES ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR}")
