# Layering: game code sees only the engine, the engine sees neither game code, app/ nor the
# platform layer, and the renderer does not know the ad network.
add_test(NAME layers_includes_respect_the_layers COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/check_layers.py ${CMAKE_SOURCE_DIR})
# The check itself catches each kind of crossing and names file:line; allowed ones pass.
set(LK_LAYERS_FIXTURE ${CMAKE_BINARY_DIR}/layers_fixture)
add_test(NAME layers_check_names_each_bad_include COMMAND sh -c "
  set -e; d='${LK_LAYERS_FIXTURE}'; rm -rf \"$d\"
  mkdir -p \"$d/engine/render\" \"$d/engine/core\" \"$d/engine/platform\" \"$d/engine/ads\" \"$d/scripts/levels\" \"$d/scenes/007\" \"$d/app\"
  printf '#include \"engine/core/Engine.h\"\\n#include \"engine/ads/AdNetwork.h\"\\n' > \"$d/engine/render/Draw.cpp\"
  printf '#if __has_include(\"scripts/App.h\")\\n#endif\\n#include <engine/platform/Platform.h>\\n' > \"$d/engine/core/Core.cpp\"
  printf '#include \"engine/ads/AdNetwork.h\"\\n#include \"engine/render/DrawList.h\"\\n' > \"$d/engine/ads/Ads.cpp\"
  printf '#include \"engine/core/Engine.h\"\\n#include \"app/App.h\"\\n' > \"$d/engine/platform/Window.cpp\"
  printf '// #include is only a word here\\n#include \"../../app/ScriptRunner.h\"\\n' > \"$d/scripts/levels/Exit.cpp\"
  printf '#include \"scripts/levels/Exit.h\"\\n\\n#include \"engine/platform/System.h\"\\n' > \"$d/scenes/007/Level007.cpp\"
  printf '#include \"engine/platform/System.h\"\\n' > \"$d/app/Windowed.cpp\"
  rc=0; python3 '${CMAKE_SOURCE_DIR}/tests/check_layers.py' \"$d\" > \"$d.out\" || rc=$?
  cat \"$d.out\"; test $rc -eq 1
  grep -q '^engine/render/Draw.cpp:2: includes engine/ads/AdNetwork.h' \"$d.out\"
  grep -q '^engine/core/Core.cpp:1: includes scripts/App.h' \"$d.out\"
  grep -q '^engine/core/Core.cpp:3: includes engine/platform/Platform.h' \"$d.out\"
  grep -q '^scripts/levels/Exit.cpp:2: includes app/ScriptRunner.h' \"$d.out\"
  grep -q '^scenes/007/Level007.cpp:3: includes engine/platform/System.h' \"$d.out\"
  test $(wc -l < \"$d.out\") -eq 5")
