# lk_scene_dump: prints a scene as built (tools/scene_dump.cpp), for diffing scene edits.
add_executable(lk_scene_dump ${CMAKE_SOURCE_DIR}/tools/scene_dump.cpp ${LK_APP_LIB_SRC} $<TARGET_OBJECTS:lk_game>)
target_link_libraries(lk_scene_dump PRIVATE lk_engine)
