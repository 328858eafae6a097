#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The man is finished part by part; with every part on, he walks out through the door.
class Level011Listener : public Component {
public:
    SceneObject* leg_right = nullptr;
    SceneObject* leg_left = nullptr;
    SceneObject* jaket = nullptr;
    SceneObject* pen = nullptr;
    SceneObject* man = nullptr;

    void showLegRight() { show(leg_right); }
    void showLegLeft() { show(leg_left); }
    void showJaket() { show(jaket); }
    void showPen() { show(pen); }

private:
    void show(SceneObject* part);
    bool complete() const;
};

// Step-by-step help: the button shows the current step for a while, then the next one is due.
class HelpLevel011 : public Component {
public:
    std::vector<SceneObject*> arrHelp;
    SceneObject* helpButton = nullptr;
    int currentStep = 0;

    void showHelp(int step);
    void hideButtonHelp();
    void nextHelp();
    void hideAllHelp();
    void hideAllHelpDelayd_3();
};

namespace {
bool drawn(SceneObject* o) {
    Sprite* s = o ? o->get<Sprite>() : nullptr;
    return s && s->drawn();
}
}  // namespace

void Level011Listener::show(SceneObject* part) {
    if (part)
        if (auto* s = part->get<Sprite>()) s->setDrawn(true);
    level::play(object());
    if (!complete()) return;
    if (man)
        if (auto* anim = man->get<Animator>()) anim->setTrigger("man_go");
    level::openExit(2.0f);
}

bool Level011Listener::complete() const {
    return drawn(leg_right) && drawn(leg_left) && drawn(jaket) && drawn(pen);
}

void HelpLevel011::showHelp(int step) {
    // A step past the list (or before it) shows nothing and keeps what is shown.
    if (step < 0 || step >= (int)arrHelp.size()) return;
    currentStep = step;
    for (int i = 0; i < (int)arrHelp.size(); ++i)
        if (arrHelp[i]) arrHelp[i]->setActive(i == step);
}

void HelpLevel011::hideButtonHelp() {
    showHelp(currentStep);
    if (helpButton) helpButton->setActive(false);
}

void HelpLevel011::nextHelp() {
    // The last step stays the one shown: asking again repeats it.
    if (currentStep + 1 < (int)arrHelp.size()) ++currentStep;
    if (helpButton && !helpButton->activeSelf()) showHelp(currentStep);
}

void HelpLevel011::hideAllHelp() {
    if (helpButton) helpButton->setActive(true);
    for (SceneObject* o : arrHelp)
        if (o) o->setActive(false);
}

void HelpLevel011::hideAllHelpDelayd_3() {
    invokeLater("hideAllHelp", 3.0f);
    invokeLater("nextHelp", 3.1f);
}

}  // namespace lk

using lk::HelpLevel011;
using lk::Level011Listener;
LK_CLASS(Level011Listener, lk::Component);
LK_FIELDS(Level011Listener, leg_right, leg_left, jaket, pen, man);
LK_OPS(Level011Listener, showLegRight, showLegLeft, showJaket, showPen);
LK_CLASS(HelpLevel011, lk::Component);
LK_FIELDS(HelpLevel011, arrHelp, helpButton, currentStep);
LK_OPS(HelpLevel011, showHelp, hideButtonHelp, nextHelp, hideAllHelp, hideAllHelpDelayd_3);
