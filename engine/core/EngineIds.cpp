#include "engine/core/Engine.h"

namespace lk {

ObjectId Engine::registerObject(SceneObject* o) {
    std::uint32_t slot;
    if (!freeIdSlots_.empty()) {
        slot = freeIdSlots_.back();
        freeIdSlots_.pop_back();
    } else {
        slot = (std::uint32_t)idSlots_.size();
        idSlots_.push_back({});
    }
    IdSlot& s = idSlots_[slot];
    // a fresh generation per use: an id held past its object never matches the next one
    if (++s.generation == 0) s.generation = 1;
    s.obj = o;
    return ((ObjectId)s.generation << 32) | (ObjectId)(slot + 1);
}

void Engine::unregisterObject(ObjectId id) {
    size_t slot = (size_t)(id & 0xffffffffu);
    if (slot == 0 || slot > idSlots_.size()) return;
    IdSlot& s = idSlots_[slot - 1];
    if (s.generation != (std::uint32_t)(id >> 32)) return;
    s.obj = nullptr;
    freeIdSlots_.push_back((std::uint32_t)(slot - 1));
}

}  // namespace lk
