# Pictures: --validate names each missing or malformed one with its file, line and object (and
# says nothing of the good ones, beside the scene or in the shared folder); the window draws
# them where they belong, from the baked PNG where the build made one.
set(LK_PICS ${CMAKE_SOURCE_DIR}/tests/scenes/pictures)
add_test(NAME app_validate_pictures COMMAND sh -c
  "LATCHKEY_ROOT='${LK_PICS}' '$<TARGET_FILE:latchkey>' --validate 2>err_pics.txt; rc=$?; cat err_pics.txt; test $rc -eq 1 \
   && grep -qx \".*/shop/Shop.json:6: object 'lamp': picture 'art/lamp.svg': no such file\" err_pics.txt \
   && grep -qx \".*/shop/Shop.json:8: object 'jar': picture 'art/broken.svg': not well-formed XML: line 2: mismatched element\" err_pics.txt \
   && grep -qx \".*/shop/Shop.json:9: object 'box': picture 'art/nosize.svg': no size: give the <svg> a width and height or a viewBox\" err_pics.txt \
   && grep -qx \".*/shop/Shop.json:11: object 'Canvas/sign': picture 'art/notsvg.svg': the root element is not <svg>\" err_pics.txt \
   && test $(grep -c 'picture ' err_pics.txt) -eq 4")
find_package(Python3 COMPONENTS Interpreter)
if(TARGET lk_platform AND Python3_FOUND)
  # each under a private Xvfb (tests/xvfb.sh), not on whatever display the shell that runs the
  # tests happens to have
  find_program(LK_XVFB Xvfb)
  if(LK_XVFB)
    add_test(NAME windowed_pictures COMMAND sh -c
      "rm -f pictures.png && . '${CMAKE_SOURCE_DIR}/tests/xvfb.sh' && lk_xvfb_run '$<TARGET_FILE:latchkey>' --screenshot pictures.png --frames 2 --scene '${LK_PICS}/shown/Shown.json' && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' pictures.png 120,400=#ff00ff 360,400=#00ff00 240,150=#ff00ff 240,400=#204060")
    add_test(NAME windowed_pictures_3x COMMAND sh -c
      "rm -f pictures3x.png && . '${CMAKE_SOURCE_DIR}/tests/xvfb.sh' && lk_xvfb_run env LATCHKEY_WINDOW_SIZE=1440x2400 '$<TARGET_FILE:latchkey>' --screenshot pictures3x.png --frames 2 --scene '${LK_PICS}/shown/Shown.json' && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' pictures3x.png 120,400=#ff00ff 360,400=#00ff00 2,142=#ffff00 478,142=#ffff00 2,98=#ffff00 478,98=#ffff00 2,150=#204060 478,150=#204060 2,90=#204060 478,90=#204060")
    set_tests_properties(windowed_pictures windowed_pictures_3x PROPERTIES ENVIRONMENT "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy" TIMEOUT 60 LABELS windowed)
  endif()
endif()
