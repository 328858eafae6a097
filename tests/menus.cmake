# One CTest case per menu input script, played headless through the real input path.
file(GLOB LK_MENU_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenes/menus/*.txt)
foreach(ms ${LK_MENU_SCRIPTS})
  get_filename_component(lk_name ${ms} NAME_WE)
  add_test(NAME menus_${lk_name} COMMAND latchkey --headless --script ${ms} --quiet)
  set_tests_properties(menus_${lk_name} PROPERTIES ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR}" TIMEOUT 60)
endforeach()
