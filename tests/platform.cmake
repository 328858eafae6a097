# The desktop layer's parts that need no window (opening links), as unit tests of their own:
# the main test program is built without the platform layer.
if(TARGET lk_platform)
  file(GLOB LK_PLATFORM_TEST_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/*.cpp)
  add_executable(lk_platform_tests ${LK_PLATFORM_TEST_SRC})
  target_link_libraries(lk_platform_tests PRIVATE lk_engine lk_platform GTest::gtest GTest::gtest_main)
  lk_gtest_env(lk_platform_tests LATCHKEY_ROOT=${CMAKE_SOURCE_DIR} SDL_AUDIODRIVER=dummy)
  gtest_discover_tests(lk_platform_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX platform. PROPERTIES
    FIXTURES_REQUIRED lk_test_homes)
endif()

# The hint panel of a real level with every shipped hint, laid out and drawn with the game's font.
if(TARGET lk_platform)
  add_executable(lk_display_tests ${CMAKE_SOURCE_DIR}/tests/display/hint_panel_test.cpp $<TARGET_OBJECTS:lk_app> $<TARGET_OBJECTS:lk_game>)
  target_link_libraries(lk_display_tests PRIVATE lk_engine lk_platform GTest::gtest GTest::gtest_main)
  lk_gtest_env(lk_display_tests LATCHKEY_ROOT=${CMAKE_SOURCE_DIR} SDL_AUDIODRIVER=dummy)
  gtest_discover_tests(lk_display_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX display. PROPERTIES
    FIXTURES_REQUIRED lk_test_homes)
endif()
