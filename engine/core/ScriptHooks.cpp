/*
 * Gives every caller the same ScriptHooks, built on first use.
 */
#include "engine/core/ScriptHooks.h"

namespace lk {

ScriptHooks& scriptHooks() {
    static ScriptHooks h;
    return h;
}

}  // namespace lk
