# The command line as a player and an author use it.
add_test(NAME app_validate_every_scene COMMAND latchkey --validate)
add_test(NAME app_headless_main_menu COMMAND latchkey --headless --scene MainMenu --frames 60 --prefs ${CMAKE_BINARY_DIR}/app_menu_prefs.json --quiet)
# a clear message and exit status 2, never a crash
add_test(NAME app_missing_scene_is_an_error COMMAND sh -c "'$<TARGET_FILE:latchkey>' --headless --scene NoSuchScene --quiet 2>err.txt; rc=$?; grep -q NoSuchScene err.txt && test $rc -eq 2")
add_test(NAME app_bad_option_is_an_error COMMAND sh -c "'$<TARGET_FILE:latchkey>' --frames 2>err2.txt; rc=$?; grep -q 'needs a value' err2.txt && test $rc -eq 2")
add_test(NAME app_verify_levels COMMAND latchkey --verify-levels --quiet)
set_tests_properties(app_validate_every_scene app_headless_main_menu app_missing_scene_is_an_error
  app_bad_option_is_an_error app_verify_levels PROPERTIES ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR}" TIMEOUT 120)
