// The navigator's chart table: four blank tiles round the compass, each flipping through the
// four points at a tap. The needle, not the top of the table, says where north is; once every
// tile names its own point the chart folds away and the door opens.
#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level079Controller;

// A tile that shows the next of its letters at each tap; right while it shows its own key.
class Level079Desk : public Component {
public:
    std::vector<SceneObject*> alfabet;  // the letters in the order a tap brings them
    int currentState = -1;              // the letter shown; -1 before the first tap
    std::string key;                    // name of the letter that is right here
    bool state = false;
    Level079Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
};

class Level079Controller : public Component {
public:
    std::vector<SceneObject*> arrKey;  // the tiles
    SceneObject* desk = nullptr;       // the chart that folds away when solved
    bool haveAnimator = true;

    void checkFinish();
    void scaleObj();
};

// --- Level079Desk ---

void Level079Desk::start() {
    state = false;
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level079Controller>();
    // every letter lies on the tile, in front of it at its own depth, hidden until its turn
    level::layLetters(object(), alfabet);
}

void Level079Desk::OnTouchDown() {
    state = level::nextLetter(alfabet, currentState, key);
    if (controller) controller->checkFinish();
    level::play(object());
}

// --- Level079Controller ---

void Level079Controller::checkFinish() {
    for (SceneObject* t : arrKey)
        if (auto* tile = t->get<Level079Desk>(); !tile || !tile->state) return;
    // solved: the tiles take no more taps, so nothing can turn a letter away again
    for (SceneObject* t : arrKey)
        if (auto* box = t->get<BoxCollider2D>()) box->setEnabled(false);
    invokeLater("scaleObj", 0.5f);
    level::play(object());
    level::openExit(1.0f);
}

void Level079Controller::scaleObj() {
    if (!haveAnimator) return;
    if (auto* a = desk->get<Animator>()) a->setTrigger("hide");
}

}  // namespace lk

using lk::Level079Controller;
using lk::Level079Desk;
LK_CLASS(Level079Desk, lk::Component);
LK_FIELDS(Level079Desk, alfabet, key);
LK_REQUIRED(Level079Desk, alfabet, key);
LK_OPS(Level079Desk, OnTouchDown);
LK_CLASS(Level079Controller, lk::Component);
LK_FIELDS(Level079Controller, arrKey, desk, haveAnimator);
LK_REQUIRED(Level079Controller, arrKey, desk);
LK_OPS(Level079Controller, checkFinish, scaleObj);
