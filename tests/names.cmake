# A misspelt operation in a callback list and a misspelt message in a clip's events: --validate
# reports each with its file and line, and fails.
add_test(NAME app_validate_misspelt_names COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/names' '$<TARGET_FILE:latchkey>' --validate 2>err_names.txt; rc=$?; cat err_names.txt; test $rc -eq 1 && grep -q \"WrongOperation.json:6: object 'lever': TouchListener.events: callback 'door:ObjectEvents.spriteOf': class ObjectEvents has no operation 'spriteOf'\" err_names.txt && grep -q \"WrongMessage.json:3: object 'lamp': Animator.clips: clip 'blink': event 'spriteOf': no component of 'lamp' has that operation\" err_names.txt")
