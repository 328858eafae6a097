#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// A bell of the belfry: rung, it swings and gives its symbol to the symbol-sequence lock
// (Level024Controller) on its own object or above it.
class BellLevel047 : public Component {
public:
    // The lock is reached through the registry: its class lives with the level that first
    // used it and has no header of its own.
    Component* levelController = nullptr;
    std::string value;

    void start() override;
    void OnTouchDown();
};

void BellLevel047::start() {
    for (SceneObject* o = object(); o && !levelController; o = o->parent())
        levelController = o->getByClass("Level024Controller");
    if (!levelController) log::info("BellLevel047: no Level024Controller above " + object()->path());
}

void BellLevel047::OnTouchDown() {
    level::play(object());
    if (levelController)
        if (const OpInfo* op = levelController->cls()->op("addText")) op->call(levelController, Arg(value));
    if (auto* a = object()->get<Animator>()) a->setTrigger("bell");
}

}  // namespace lk

using lk::BellLevel047;
LK_CLASS(BellLevel047, lk::Component);
LK_FIELDS(BellLevel047, value);
LK_OPS(BellLevel047, OnTouchDown);
