# The real windowed game under a private Xvfb, played with real X events from xdotool: a click
# on Level005's hidden doorbell opens the door, at the default window size and after a resize
# that letterboxes the view; and a recorded drag session replays headless to the same end.
# The scripts skip (77) when Xvfb or xdotool are not installed.
if(TARGET lk_platform)
  set(LK_XDO_ENV "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy")
  set(LK_XDO_OPENED "level 001 has been opened")
  if(EXISTS ${CMAKE_SOURCE_DIR}/scenes/005/Level005.json)
    # the bell, beside the door that ignores taps: its collider spans y 2.8 .. 3.4 around
    # (1.05, 3.1), and the level's top bar takes touches above y 3.08
    set(LK_XDO_SCENE Level005)
    set(LK_XDO_AT 1.05 2.95)
  else()
    # the framework's plain door, which opens on a tap
    set(LK_XDO_SCENE ${CMAKE_SOURCE_DIR}/tests/scenes/framework/door.json)
    set(LK_XDO_AT 2.1 3.3)
    set(LK_XDO_OPENED "has been opened")
  endif()
  add_test(NAME windowed_xdotool_click COMMAND bash ${CMAKE_SOURCE_DIR}/tests/xdotool_click.sh
    $<TARGET_FILE:latchkey> ${LK_XDO_SCENE} ${LK_XDO_AT} ${LK_XDO_OPENED})
  # wide: bars left and right, the view scaled by 600/800
  add_test(NAME windowed_xdotool_resized COMMAND bash ${CMAKE_SOURCE_DIR}/tests/xdotool_click.sh
    $<TARGET_FILE:latchkey> ${LK_XDO_SCENE} ${LK_XDO_AT} ${LK_XDO_OPENED} 1000x600)
  add_test(NAME windowed_record_replay COMMAND bash ${CMAKE_SOURCE_DIR}/tests/record_replay.sh
    $<TARGET_FILE:latchkey> ${CMAKE_SOURCE_DIR}/tests/scenes/desktop/drag_key.json)
  set_tests_properties(windowed_xdotool_click windowed_xdotool_resized windowed_record_replay PROPERTIES
    ENVIRONMENT "${LK_XDO_ENV}" TIMEOUT 60 SKIP_RETURN_CODE 77 LABELS windowed)
endif()
