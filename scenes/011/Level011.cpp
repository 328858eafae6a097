#include "scenes/011/Level011.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

namespace {
bool drawn(SceneObject* o) {
    Sprite* s = o ? o->get<Sprite>() : nullptr;
    return s && s->drawn();
}
}  // namespace

void Level011Listener::show(SceneObject* part) {
    if (part)
        if (auto* s = part->get<Sprite>()) s->setDrawn(true);
    if (auto* a = object()->get<AudioSource>()) a->play();
    if (!complete()) return;
    if (man)
        if (auto* anim = man->get<Animator>()) anim->setTrigger("man_go");
    if (SceneObject* exit = engine().find("Exit"))
        if (auto* e = exit->get<Exit>()) e->openDelayed_2();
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
