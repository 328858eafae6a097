# Generates the game's level table (C++) from scenes/levels.txt.
#
#   cmake -DIN=scenes/levels.txt -DOUT=LevelTable.cpp -DCOUNT=131 -P tools/level_table.cmake
#
# The text file: one scene name a line in level order, "-Name" for a scene kept out of the play
# order on purpose, '#' to the end of a line is a comment, blank lines are ignored. A bad name, a
# name given twice or a wrong number of levels stops the build with the file and the line.
# tools/collect_hints.py and `latchkey --validate` read the same format.

if(NOT IN OR NOT OUT OR NOT COUNT)
  message(FATAL_ERROR "usage: cmake -DIN=levels.txt -DOUT=LevelTable.cpp -DCOUNT=N -P level_table.cmake")
endif()
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "${IN}: the level table is missing")
endif()

file(READ "${IN}" text)
set(levels "")
set(seen "")       # every name so far, table and kept-out ones alike
set(seen_lines "") # the line of each name in `seen`
set(problems 0)
set(last_line 0)
set(line_no 0)

function(lk_problem line what)
  message(NOTICE "${IN}:${line}: ${what}")
  math(EXPR n "${problems} + 1")
  set(problems ${n} PARENT_SCOPE)
endfunction()

# Line by line without CMake lists, which would split a stray ';' and eat brackets.
while(NOT text STREQUAL "")
  math(EXPR line_no "${line_no} + 1")
  string(FIND "${text}" "\n" nl)
  if(nl EQUAL -1)
    set(line "${text}")
    set(text "")
  else()
    string(SUBSTRING "${text}" 0 ${nl} line)
    math(EXPR rest "${nl} + 1")
    string(SUBSTRING "${text}" ${rest} -1 text)
  endif()
  string(FIND "${line}" "#" hash)
  if(NOT hash EQUAL -1)
    string(SUBSTRING "${line}" 0 ${hash} line)
  endif()
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  set(kept_out FALSE)
  if(line MATCHES "^-")
    set(kept_out TRUE)
    string(SUBSTRING "${line}" 1 -1 line)
    string(STRIP "${line}" line)
  endif()
  if(NOT line MATCHES "^Level[0-9][0-9][0-9]$")
    lk_problem(${line_no} "'${line}' is not a level scene name (Level and three digits)")
    continue()
  endif()
  list(FIND seen "${line}" at)
  if(NOT at EQUAL -1)
    list(GET seen_lines ${at} first)
    lk_problem(${line_no} "${line} is already listed on line ${first}")
    continue()
  endif()
  list(APPEND seen "${line}")
  list(APPEND seen_lines ${line_no})
  if(NOT kept_out)
    list(APPEND levels "${line}")
    set(last_line ${line_no})
  endif()
endwhile()

list(LENGTH levels n)
if(problems EQUAL 0 AND NOT n EQUAL COUNT)
  if(last_line EQUAL 0)
    set(last_line 1)
  endif()
  lk_problem(${last_line} "the table lists ${n} levels; the game has ${COUNT}")
endif()
if(problems GREATER 0)
  message(FATAL_ERROR "${IN}: ${problems} problem(s) in the level table")
endif()

set(body "")
foreach(name IN LISTS levels)
  string(APPEND body "    \"${name}\",\n")
endforeach()
set(code "// Generated from ${IN} by tools/level_table.cmake: edit the text file, not this one.
#include \"scripts/managers/ScenesManager.h\"

namespace lk {

static_assert(std::tuple_size_v<decltype(ScenesManager::levelAssociation)> == ${n},
              \"ScenesManager::levelAssociation and the level table disagree on the number of levels\");

const std::array<std::string, ${n}> ScenesManager::levelAssociation = {
${body}};

}  // namespace lk
")
file(WRITE "${OUT}" "${code}")
