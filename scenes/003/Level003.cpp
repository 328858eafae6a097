#include "scenes/003/Level003.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

// --- hint steps ---

void HelpLevel003::start() { currentStep = 0; }

// Steps past the last one have nothing to show: the current display stays as it is.
void HelpLevel003::showHelp(int step) {
    currentStep = step;
    if (step < 0 || step >= (int)arrHelp.size()) return;
    for (int i = 0; i < (int)arrHelp.size(); ++i) arrHelp[i]->setActive(i == step);
}

void HelpLevel003::hideButtonHelp() {
    showHelp(currentStep);
    helpButton->setActive(false);
}

void HelpLevel003::nextHelp() {
    ++currentStep;
    if (!helpButton->activeSelf()) showHelp(currentStep);
}

void HelpLevel003::hideAllHelp() {
    helpButton->setActive(true);
    for (auto* s : arrHelp) s->setActive(false);
}

void HelpLevel003::hideAllHelpDelayd_3() {
    invokeLater("hideAllHelp", 3.0f);
    invokeLater("nextHelp", 3.1f);
}

void HelpTouchUpDownLevel003::OnTouchDown() { mainHelp->setActive(false); }
void HelpTouchUpDownLevel003::OnTouchUp() { mainHelp->setActive(true); }

// --- mummy ---

void Level003Listener::start() {
    for (auto* f : fire) f->setActive(false);
    playMummySound();
}

void Level003Listener::playMummySound() {
    if (!object()->activeSelf()) return;
    object()->get<AudioSource>()->play();
    if (groan) {
        groan->setActive(true);
        invokeLater("hideGroan", 1.0f);
    }
    invokeLater("playMummySound", (float)engine().random().range(3, 10));
}

void Level003Listener::hideGroan() {
    if (groan) groan->setActive(false);
}

void Level003Listener::fireMummy() {
    if (!torchFire->activeSelf()) return;  // an unlit torch does nothing
    help->nextHelp();
    engine().findAny("torch")->get<AudioSource>()->play();
    engine().findAny("sound_mummy")->get<AudioSource>()->play();
    for (auto* f : fire) {
        f->setActive(true);
        f->get<Sprite>()->color = Color{1, 1, 1, 1};
    }
    invokeLater("hideMummy", 2.0f);
    engine().find("Exit")->get<Exit>()->openDelayed(2.5f);
}

void Level003Listener::hideMummy() {
    const Color clear{1, 1, 1, 0};
    Tween::color(object(), clear, 0.5f);
    Tween::color(hand1, clear, 0.5f);
    Tween::color(hand2, clear, 0.5f);
    for (auto* f : fire) Tween::color(f, clear, 0.5f);
    particle1->setActive(false);
    particle2->setActive(false);
    particle3->setActive(false);
    invokeLater("offMummy", 0.6f);
}

void Level003Listener::offMummy() { object()->setActive(false); }

void Level003Listener::deactivateTorch() {
    torch1Collider->setEnabled(false);
    torch2Collider->setEnabled(false);
    help->nextHelp();
    help->hideAllHelp();
}

// --- torch ---

void Torch::start() { fire->setActive(false); }

void Torch::Fire() {
    fire->setActive(true);
    fire->layer = object()->layer;
    if (auto* a = object()->get<AudioSource>()) a->play();
}

}  // namespace lk

using namespace lk;
LK_CLASS(HelpLevel003, lk::Component);
LK_FIELDS(HelpLevel003, arrHelp, helpButton, currentStep);
LK_OPS(HelpLevel003, showHelp, hideButtonHelp, nextHelp, hideAllHelp, hideAllHelpDelayd_3);
LK_CLASS(HelpTouchUpDownLevel003, lk::Component);
LK_FIELDS(HelpTouchUpDownLevel003, mainHelp);
LK_OPS(HelpTouchUpDownLevel003, OnTouchDown, OnTouchUp);
LK_CLASS(Level003Listener, lk::Component);
LK_FIELDS(Level003Listener, fire, hand1, hand2, torchFire, particle1, particle2, particle3, help, torch1Collider, torch2Collider, groan);
LK_OPS(Level003Listener, playMummySound, hideGroan, fireMummy, hideMummy, offMummy, deactivateTorch);
LK_CLASS(Torch, lk::Component);
LK_FIELDS(Torch, fire);
LK_OPS(Torch, Fire);
