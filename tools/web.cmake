# The browser build of the game (tools/web.sh): the engine, the game code and the SDL2 platform
# layer linked into one wasm module, and the site folder LK_WEB_SITE around it.
set(LK_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the browser build writes")
file(GLOB LK_PLATFORM_SRC CONFIGURE_DEPENDS engine/platform/*.cpp)
add_executable(latchkey ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/Windowed.cpp
               ${LK_PLATFORM_SRC} $<TARGET_OBJECTS:lk_app> $<TARGET_OBJECTS:lk_game>)
target_compile_definitions(latchkey PRIVATE LK_HAVE_PLATFORM=1)
target_link_libraries(latchkey PRIVATE lk_engine SDL2::SDL2main SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static
                      SDL2_image::SDL2_image-static)

# The packed game files: scene files and their pictures, resources, the font.
set(LK_PACK ${CMAKE_BINARY_DIR}/pack)
file(GLOB_RECURSE LK_PACK_SCENES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*.json ${CMAKE_SOURCE_DIR}/scenes/*.svg)
file(GLOB_RECURSE LK_PACK_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(LK_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_custom_command(OUTPUT ${LK_PACK}/stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${LK_PACK}
          -DFONT=${LK_FONT} -P ${CMAKE_SOURCE_DIR}/tools/web_pack.cmake
  DEPENDS ${LK_PACK_SCENES} ${LK_PACK_RESOURCES} ${CMAKE_SOURCE_DIR}/tools/web_pack.cmake
  COMMENT "Packing the game files for the browser" VERBATIM)
add_custom_target(lk_web_pack DEPENDS ${LK_PACK}/stamp)
add_dependencies(latchkey lk_web_pack)

set(LK_WEB_PAGE ${CMAKE_SOURCE_DIR}/web)
# The two JavaScript helpers SDL2 needs go in a response file: make and CMake mangle the '$'.
# ccall: the browser test asks the game questions (app/WebProbe.cpp).
file(WRITE ${CMAKE_BINARY_DIR}/emlink.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n-sEXPORTED_RUNTIME_METHODS=[\"ccall\"]\n")
target_link_options(latchkey PRIVATE
  "@${CMAKE_BINARY_DIR}/emlink.rsp"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -sENVIRONMENT=web
  -sEXIT_RUNTIME=0 -lidbfs.js
  "SHELL:--pre-js ${LK_WEB_PAGE}/pre.js"
  "SHELL:--preload-file ${LK_PACK}/root@/")
set_target_properties(latchkey PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${LK_WEB_SITE}
  LINK_DEPENDS "${LK_WEB_PAGE}/pre.js;${LK_PACK}/stamp")
add_custom_command(TARGET latchkey POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${LK_WEB_PAGE}/index.html ${LK_WEB_SITE}/index.html
  VERBATIM)

# The engine tests as wasm under node, on the real file system. The browser's runtime has no
# processes, threads or FIFOs: the tests that make them are left to the desktop build.
set(LK_WEB_TEST_LINK -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${LK_WEB_PAGE}/node_env.js")
set(LK_TEST_FILTER "-PrefsTest.OnlyARegularFileIsReadOrReplaced:PrefsTest.TemporaryFilesAreNeverTakenForTheStore:PrefsTest.KillMidWriteLeavesCompleteState:SceneChecks.OnlyARegularFileOfAtMost4MBIsRead")
