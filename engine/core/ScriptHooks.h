#pragma once
// Questions an input script asks that only the game can answer. The level framework and the
// inventory install the answers when they load; the headless script runner asks them. Without
// one, the command that needs it fails with a clear message.
#include <functional>
#include <string>

namespace lk {

class SceneObject;

struct ScriptHooks {
    std::function<bool()> exitOpened;                                      // expect open
    std::function<SceneObject*(const std::string& item)> inventorySlotOf;  // use ITEM on OBJ
};
// Installed at start-up, so Engine::reset() keeps them.
ScriptHooks& scriptHooks();

}  // namespace lk
