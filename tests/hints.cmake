# The shipped hint files are exactly what the levels' own hint files say.
add_test(NAME hints_in_sync COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/collect_hints.py --check)
