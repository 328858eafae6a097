#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level033Controller;

// A slate that shows the next of its letters at each tap; right when it shows its own key.
class DeskLevel033 : public Component {
public:
    std::vector<SceneObject*> alfabet;
    int currentState = -1;
    std::string key;
    bool state = false;
    Level033Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
};

// When every slate is right they slide together and vanish, and the door opens.
class Level033Controller : public Component {
public:
    std::vector<SceneObject*> arrKey;
    SceneObject* desk = nullptr;  // optional: moves off to the right when the word is made

    void checkFinish();
    void scaleObj();
};

// The hint that turns up after a minute of being stuck.
class Level033Help : public Component {
public:
    SceneObject* helpButton = nullptr;
    SceneObject* help = nullptr;

    void start() override;
    void showHelpButton();
    void showHelp();
};

void DeskLevel033::start() {
    state = false;
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level033Controller>();
    level::layLetters(object(), alfabet);
}

void DeskLevel033::OnTouchDown() {
    if (alfabet.empty()) return;
    state = level::nextLetter(alfabet, currentState, key);
    if (controller) controller->checkFinish();
    level::play(object());
}

void Level033Controller::checkFinish() {
    for (SceneObject* d : arrKey)
        if (auto* slate = d->get<DeskLevel033>(); !slate || !slate->state) return;
    for (SceneObject* d : arrKey)
        if (auto* box = d->get<BoxCollider2D>()) box->setEnabled(false);
    for (SceneObject* d : arrKey) {
        const Vec3 p = d->position();
        Tween::moveLocal(d, Vec3(0, p.y, p.z), 0.5f);
    }
    invokeLater("scaleObj", 0.5f);
    level::play(object());
    level::openExit(1.0f);
    if (desk) {
        const Vec3 p = desk->position();
        Tween::moveLocal(desk, Vec3(p.x + 6, p.y, p.z), 0.5f);
    }
}

void Level033Controller::scaleObj() {
    for (SceneObject* d : arrKey) Tween::scaleLocal(d, Vec3(0, 0, 0), 1.0f);
}

void Level033Help::start() { invokeLater("showHelpButton", 60.0f); }

void Level033Help::showHelpButton() { helpButton->setActive(true); }

void Level033Help::showHelp() {
    helpButton->setActive(false);
    help->setActive(true);
    level::play(help);
}

}  // namespace lk

using lk::DeskLevel033;
using lk::Level033Controller;
using lk::Level033Help;
LK_CLASS(DeskLevel033, lk::Component);
LK_FIELDS(DeskLevel033, alfabet, key);
LK_OPS(DeskLevel033, OnTouchDown);
LK_REQUIRED(DeskLevel033, alfabet);
LK_CLASS(Level033Controller, lk::Component);
LK_FIELDS(Level033Controller, arrKey, desk);
LK_OPS(Level033Controller, checkFinish, scaleObj);
LK_REQUIRED(Level033Controller, arrKey);
LK_CLASS(Level033Help, lk::Component);
LK_FIELDS(Level033Help, helpButton, help);
LK_OPS(Level033Help, showHelpButton, showHelp);
LK_REQUIRED(Level033Help, helpButton, help);
