# The headers game code includes keep the JSON library, Box2D and SDL out of every level.
foreach(h engine/Game.h engine/core/Registry.h scripts/levels/Level.h)
  string(MAKE_C_IDENTIFIER ${h} id)
  add_test(NAME game_header_${id}
    COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DROOT=${CMAKE_SOURCE_DIR} -DHEADER=${h}
            -P ${CMAKE_SOURCE_DIR}/tools/check_header.cmake)
endforeach()
