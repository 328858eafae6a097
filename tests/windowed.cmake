# Smoke tests of the real windowed game: it starts, draws a known scene, writes a screenshot,
# and the picture has the right colours at known places (not whole-image comparisons).
if(TARGET lk_platform)
  # The desktop module carries no thread-local storage: the sanitizer build's leak checker can
  # crash at exit on the TLS block of a module loaded with dlopen (engine/platform/Stb.cpp).
  find_program(LK_READELF readelf)
  if(LK_READELF)
    add_test(NAME desktop_module_has_no_tls COMMAND sh -c
      "'${LK_READELF}' -lW '$<TARGET_FILE:lk_desktop>' >desktop_segments.txt || exit 1; grep -q ' LOAD ' desktop_segments.txt || exit 1; ! grep ' TLS ' desktop_segments.txt")
  endif()
  find_program(LK_XVFB Xvfb)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    set(LK_PROBE ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/png_probe.py)
    set(LK_SCREEN_SCENE ${CMAKE_SOURCE_DIR}/tests/scenes/platform/screen.json)
    set(LK_WIN_ENV "LATCHKEY_ROOT=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy")
    # What the test scene shows: nearer Red wins the overlap with Green, a squashed yellow
    # rectangle, a tinted one, the concave polygon's notch, the camera background, a canvas
    # image over the blue circle.
    set(LK_SCREEN_CHECKS "varied 240,400=#ff0000 280,400=#ff0000 360,400=#00ff00 240,650=#0000ff 240,600=#00ffff 80,230=#ffff00 80,250=#204060 400,200=#ff00ff 200,105=#ff8000 240,85=#204060")
    set(shot ${CMAKE_BINARY_DIR}/windowed)
    file(MAKE_DIRECTORY ${shot})

    # each under a private Xvfb that picks its own display number (tests/xvfb.sh)
    set(LK_UNDER_XVFB ". '${CMAKE_SOURCE_DIR}/tests/xvfb.sh' && lk_xvfb_run")
    if(LK_XVFB)
      add_test(NAME windowed_screenshot_xvfb COMMAND sh -c
        "rm -f '${shot}/xvfb.png' && ${LK_UNDER_XVFB} '$<TARGET_FILE:latchkey>' --screenshot '${shot}/xvfb.png' --frames 30 --scene '${LK_SCREEN_SCENE}' && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' '${shot}/xvfb.png' ${LK_SCREEN_CHECKS}")
      add_test(NAME windowed_letterbox_xvfb COMMAND sh -c
        "rm -f '${shot}/wide.png' && ${LK_UNDER_XVFB} env LATCHKEY_WINDOW_SIZE=600x700 '$<TARGET_FILE:latchkey>' --screenshot '${shot}/wide.png' --frames 5 --scene '${LK_SCREEN_SCENE}' && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' '${shot}/wide.png' bars=#000000 240,400=#ff0000 360,400=#00ff00 80,230=#ffff00")
      add_test(NAME windowed_main_menu_xvfb COMMAND sh -c
        "rm -f '${shot}/menu.png' && ${LK_UNDER_XVFB} '$<TARGET_FILE:latchkey>' --screenshot '${shot}/menu.png' --frames 30 && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' '${shot}/menu.png'")
      # A picture turned by each quarter is the upright one turned, pixel for pixel, at the
      # design size, at a phone's 3x and letterboxed.
      set(LK_TURNS_SCENE ${CMAKE_SOURCE_DIR}/tests/scenes/platform/turns/Turns.json)
      set(LK_TURNS_CHECKS "turn=120,600,160,80@360,600,90 turn=120,600,160,80@120,200,180 turn=120,600,160,80@360,200,270")
      foreach(size 480x800 1440x2400 600x700)
        add_test(NAME windowed_quarter_turns_${size} COMMAND sh -c
          "rm -f '${shot}/turns${size}.png' && ${LK_UNDER_XVFB} env LATCHKEY_WINDOW_SIZE=${size} '$<TARGET_FILE:latchkey>' --screenshot '${shot}/turns${size}.png' --frames 2 --scene '${LK_TURNS_SCENE}' && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' '${shot}/turns${size}.png' ${LK_TURNS_CHECKS}")
        list(APPEND LK_TURNS_TESTS windowed_quarter_turns_${size})
        # and the same on the canvas, where a turned image is drawn by the UI
        add_test(NAME windowed_canvas_turns_${size} COMMAND sh -c
          "rm -f '${shot}/canvas_turns${size}.png' && ${LK_UNDER_XVFB} env LATCHKEY_WINDOW_SIZE=${size} '$<TARGET_FILE:latchkey>' --screenshot '${shot}/canvas_turns${size}.png' --frames 2 --scene '${CMAKE_SOURCE_DIR}/tests/scenes/platform/turns/CanvasTurns.json' && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' '${shot}/canvas_turns${size}.png' ${LK_TURNS_CHECKS}")
        list(APPEND LK_TURNS_TESTS windowed_canvas_turns_${size})
      endforeach()
      # The GPU renderer draws the same turns, where the machine has one (Mesa's counts); a
      # machine that gives software instead skips it.
      foreach(scene Turns CanvasTurns)
        add_test(NAME windowed_gpu_${scene} COMMAND sh -c
          "rm -f '${shot}/gpu${scene}.png' && ${LK_UNDER_XVFB} env LATCHKEY_RENDERER=accelerated LATCHKEY_WINDOW_SIZE=480x800 '$<TARGET_FILE:latchkey>' --screenshot '${shot}/gpu${scene}.png' --frames 2 --scene '${CMAKE_SOURCE_DIR}/tests/scenes/platform/turns/${scene}.json' 2>'${shot}/gpu${scene}.txt'; rc=$?; cat '${shot}/gpu${scene}.txt'; test $rc -eq 0 || exit 1; \
           grep -q '^renderer: ' '${shot}/gpu${scene}.txt' || exit 1; grep -q '^renderer: software' '${shot}/gpu${scene}.txt' && exit 77; \
           ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' '${shot}/gpu${scene}.png' ${LK_TURNS_CHECKS}")
        set_tests_properties(windowed_gpu_${scene} PROPERTIES SKIP_RETURN_CODE 77)
        list(APPEND LK_GPU_TESTS windowed_gpu_${scene})
      endforeach()
      set_tests_properties(windowed_screenshot_xvfb windowed_letterbox_xvfb windowed_main_menu_xvfb ${LK_TURNS_TESTS} ${LK_GPU_TESTS}
        PROPERTIES ENVIRONMENT "${LK_WIN_ENV}" TIMEOUT 60 LABELS windowed)
      if(LK_SANITIZE)
        # Mesa's GL driver leaves allocations behind in a library it has unloaded by exit, so no
        # suppression can name them: leaks are left to the software-drawn tests here.
        set_property(TEST ${LK_GPU_TESTS} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
      endif()
    endif()
    add_test(NAME windowed_screenshot_dummy COMMAND sh -c
      "rm -f '${shot}/dummy.png' && '$<TARGET_FILE:latchkey>' --screenshot '${shot}/dummy.png' --frames 30 --scene '${LK_SCREEN_SCENE}' && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/png_probe.py' '${shot}/dummy.png' ${LK_SCREEN_CHECKS}")
    set_tests_properties(windowed_screenshot_dummy PROPERTIES
      ENVIRONMENT "${LK_WIN_ENV};SDL_VIDEODRIVER=dummy" TIMEOUT 60 LABELS windowed)
    # The main menu's music reaches the sound device: SDL's disk driver writes what it is given.
    add_test(NAME windowed_menu_music_reaches_the_device COMMAND sh -c
      "rm -f '${shot}/menu_music.raw' '${shot}/music_prefs.json' && env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='${shot}/menu_music.raw' '$<TARGET_FILE:latchkey>' --prefs '${shot}/music_prefs.json' --screenshot '${shot}/music.png' --frames 90 && ${Python3_EXECUTABLE} '${CMAKE_SOURCE_DIR}/tests/raw_audio_probe.py' '${shot}/menu_music.raw' 1000")
    set_tests_properties(windowed_menu_music_reaches_the_device PROPERTIES
      ENVIRONMENT "${LK_WIN_ENV};SDL_VIDEODRIVER=dummy" TIMEOUT 60 LABELS windowed)
  endif()
endif()
