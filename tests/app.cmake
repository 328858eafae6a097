# The command line as a player and an author use it.
add_test(NAME app_validate_every_scene COMMAND latchkey --validate)
add_test(NAME app_headless_main_menu COMMAND latchkey --headless --scene MainMenu --frames 60 --prefs ${CMAKE_BINARY_DIR}/app_menu_prefs.json --quiet)
# a clear message and exit status 2, never a crash
add_test(NAME app_missing_scene_is_an_error COMMAND sh -c "'$<TARGET_FILE:latchkey>' --headless --scene NoSuchScene --quiet 2>err.txt; rc=$?; grep -q NoSuchScene err.txt && test $rc -eq 2")
add_test(NAME app_bad_option_is_an_error COMMAND sh -c "'$<TARGET_FILE:latchkey>' --frames 2>err2.txt; rc=$?; grep -q 'needs a value' err2.txt && test $rc -eq 2")
add_test(NAME app_verify_levels COMMAND latchkey --verify-levels --quiet)
set_tests_properties(app_validate_every_scene app_headless_main_menu app_missing_scene_is_an_error
  app_bad_option_is_an_error app_verify_levels PROPERTIES ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR}" TIMEOUT 120)

# The level table checks from the command line: a faulty table fails validation, naming the
# faults and the levels still to be written; a malformed table stops the build's generator
# with the file and line.
add_test(NAME app_validate_level_table_faults COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/levels/root' '$<TARGET_FILE:latchkey>' --validate 2>err3.txt; rc=$?; cat err3.txt; test $rc -eq 1 && grep -q 'levels.txt:3: Level002 (level 2) has no walkthrough' err3.txt && grep -q '1 not built yet: Level004$' err3.txt")
add_test(NAME level_table_generator_rejects_faults COMMAND sh -c
  "'${CMAKE_COMMAND}' -DIN='${CMAKE_SOURCE_DIR}/tests/scenes/levels/bad_table.txt' -DOUT=bad_table.cpp -DCOUNT=4 -P '${CMAKE_SOURCE_DIR}/tools/level_table.cmake' 2>err4.txt; rc=$?; cat err4.txt; test $rc -ne 0 && test ! -e bad_table.cpp && grep -q 'bad_table.txt:4: Level001 is already listed on line 2' err4.txt && grep -q \"bad_table.txt:5: 'level003' is not a level scene name\" err4.txt")
add_test(NAME level_table_generator_counts_levels COMMAND sh -c
  "'${CMAKE_COMMAND}' -DIN='${CMAKE_SOURCE_DIR}/scenes/levels.txt' -DOUT=short_table.cpp -DCOUNT=132 -P '${CMAKE_SOURCE_DIR}/tools/level_table.cmake' 2>err5.txt; rc=$?; cat err5.txt; test $rc -ne 0 && grep -q 'levels.txt:[0-9]*: the table lists 131 levels; the game has 132' err5.txt")

# --validate reads the shipped hint files as the game does and names each fault's line.
add_test(NAME app_validate_hint_files COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/hints/root' '$<TARGET_FILE:latchkey>' --validate 2>err_hints.txt; rc=$?; cat err_hints.txt; test $rc -eq 1 && grep -q 'resources/HelpEn.json:3: item 1: \"key\" must be text, not 1$' err_hints.txt && ! grep -q HelpRu err_hints.txt")

# A run that ends while a timed sequence is still waiting frees it (the sanitizer build checks
# for leaks).
add_test(NAME app_sequence_pending_at_exit COMMAND latchkey --headless --quiet
  --script ${CMAKE_SOURCE_DIR}/tests/scenes/script/pending_at_exit.txt --prefs ${CMAKE_BINARY_DIR}/app_pending_prefs.json)
set_tests_properties(app_sequence_pending_at_exit PROPERTIES ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR}")

# A FIFO given as the store: the game neither waits on it nor replaces it, and says so once.
add_test(NAME app_prefs_fifo_is_left_alone COMMAND sh -c
  "rm -f prefs_fifo && mkfifo prefs_fifo && '$<TARGET_FILE:latchkey>' --headless --scene MainMenu --frames 5 --prefs prefs_fifo 2>err_fifo.txt; rc=$?; cat err_fifo.txt; test $rc -eq 0 && test -p prefs_fifo && test $(grep -c prefs_fifo err_fifo.txt) -eq 1 && grep -q 'in memory' err_fifo.txt")
set_tests_properties(app_prefs_fifo_is_left_alone PROPERTIES ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR}" TIMEOUT 30)

# Two scene files with one name: --validate names both, since only one can ever be loaded.
add_test(NAME app_validate_twin_scenes COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/twins' '$<TARGET_FILE:latchkey>' --validate 2>err_twins.txt; rc=$?; cat err_twins.txt; test $rc -eq 1 && grep -q \"twins/scenes/b/c/Twin.json: a second scene named 'Twin' (the other is .*twins/scenes/a/Twin.json)\" err_twins.txt")
