# --validate over a folder of broken scene files: each fault is reported with its file and line,
# and the run fails, where loading them used to crash at play.
add_test(NAME app_validate_scene_checks COMMAND sh -c
  "LATCHKEY_ROOT='${CMAKE_SOURCE_DIR}/tests/scenes/checks/root' '$<TARGET_FILE:latchkey>' --validate 2>err_checks.txt; rc=$?; cat err_checks.txt; test $rc -eq 1 \
   && grep -q \"numbers/FarBody.json:4: object 'ball': at: 1e+39 is out of range\" err_checks.txt \
   && grep -q \"numbers/HugeBox.json:5: object 'wall': BoxCollider2D.size: 1e+39 is out of range\" err_checks.txt \
   && grep -q \"numbers/FlatBox.json:4: object 'shelf': BoxCollider2D.size: -0.5 must be more than 0\" err_checks.txt \
   && grep -q \"numbers/Nested.json:7: object 'outer/inner/crate': BoxCollider2D: in the world it reaches\" err_checks.txt \
   && grep -q 'limits/Deep.json:2: JSON nested more than 256 deep' err_checks.txt \
   && grep -q \"limits/fan3.json:1: include 'limits/fan4': more than 256 files read for one scene\" err_checks.txt \
   && grep -q 'limits/many_part.json:14: more than 20000 objects in one scene' err_checks.txt \
   && grep -q \"required/NoRope.json:5: object 'camel': LevelListener004.rope: required\" err_checks.txt \
   && grep -q \"required/ShortBoard.json:5: object 'board': Level018Controller.arrCounter: 16 entries are required (found 15)\" err_checks.txt \
   && ! grep -q 'Edges.json' err_checks.txt")
