# Lays out the browser build's packed files under OUT/root as the game finds them there:
# /game/scenes (scene files and pictures) and /game/resources (the engine's root is /game), and
# the font where the desktop looks for it.
file(REMOVE_RECURSE ${OUT}/root)
file(GLOB_RECURSE scenes RELATIVE ${SRC} ${SRC}/scenes/*.json ${SRC}/scenes/*.svg)
list(FILTER scenes EXCLUDE REGEX "^scenes/bench/")  # the benchmarks' scenes are not the game's
file(GLOB_RECURSE resources RELATIVE ${SRC} ${SRC}/resources/*)
foreach(f ${scenes} ${resources})
  get_filename_component(d ${OUT}/root/game/${f} DIRECTORY)
  file(COPY ${SRC}/${f} DESTINATION ${d})
endforeach()
if(NOT EXISTS ${FONT})
  message(FATAL_ERROR "no font at ${FONT} (install fonts-dejavu-core)")
endif()
get_filename_component(d ${OUT}/root${FONT} DIRECTORY)
file(COPY ${FONT} DESTINATION ${d})
file(TOUCH ${OUT}/stamp)
