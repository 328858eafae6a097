# Fails when HEADER (relative to ROOT) pulls in nlohmann-json, Box2D or SDL.
execute_process(COMMAND ${CXX} -std=c++20 -I${ROOT} -I/usr/include/stb -x c++ -E -H ${ROOT}/${HEADER} -o /dev/null
                RESULT_VARIABLE rc ERROR_VARIABLE tree)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not preprocess:\n${tree}")
endif()
string(REGEX MATCHALL "[^\n]*(nlohmann|box2d|SDL)[^\n]*" bad "${tree}")
if(bad)
  list(GET bad 0 first)
  message(FATAL_ERROR "${HEADER} includes a library game code must not see: ${first}")
endif()
