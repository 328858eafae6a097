# A misspelt operation in a callback list and a misspelt message in a clip's events: --validate
# reports each with its file and line, and fails.
add_test(NAME app_validate_misspelt_names COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/names' '$<TARGET_FILE:latchkey>' --validate 2>err_names.txt; rc=$?; cat err_names.txt; test $rc -eq 1 && grep -q \"WrongOperation.json:6: object 'lever': TouchListener.events: callback 'door:ObjectEvents.spriteOf': class ObjectEvents has no operation 'spriteOf'\" err_names.txt && grep -q \"WrongMessage.json:3: object 'lamp': Animator.clips: clip 'blink': event 'spriteOf': no component of 'lamp' has that operation\" err_names.txt")

# A fault in a prefab that several scenes include is said once, with a count of the repeats.
add_test(NAME app_validate_shared_fault_said_once COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/shared_fault' '$<TARGET_FILE:latchkey>' --validate 2>err_shared.txt; rc=$?; cat err_shared.txt; test $rc -eq 1 && test $(grep -c \"broken.json:5: object 'lever': TouchListener.events: callback 'lever:ObjectEvents.spriteOf'\" err_shared.txt) -eq 1 && grep -q '3 scene files checked, 3 with errors (2 repeats of a message above not shown)' err_shared.txt")
