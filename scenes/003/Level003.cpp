/*
 * Runs the mummy puzzle together with its hints. Lighting a torch activates its flame; fireMummy()
 * goes ahead only if torchFire is active, then sets off a timed chain of burning, fading and
 * switching the mummy off while the exit opens. The puzzle also moves the hints on through
 * HelpLevel003, whose step counter advances even while no hint is on show, so the help button
 * brings up the step that fits the progress so far.
 */
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class BoxCollider2D;

// A step-by-step hint: one step shown at a time, or only the help button.
class HelpLevel003 : public Component {
public:
    std::vector<SceneObject*> arrHelp;
    SceneObject* helpButton = nullptr;
    // Index into arrHelp; it may run past the end, and showHelp() then leaves the display alone.
    int currentStep = 0;

    void start() override;
    void showHelp(int step);
    void hideButtonHelp();
    void nextHelp();
    void hideAllHelp();
    void hideAllHelpDelayd_3();
};

// Hides the hint while the torch is held.
class HelpTouchUpDownLevel003 : public Component {
public:
    SceneObject* mainHelp = nullptr;
    void OnTouchDown();
    void OnTouchUp();
};

// On the mummy: groans now and then; a burning torch sets it alight and opens the door.
class Level003Listener : public Component {
public:
    std::vector<SceneObject*> fire;
    SceneObject* hand1 = nullptr;
    SceneObject* hand2 = nullptr;
    SceneObject* torchFire = nullptr;
    SceneObject* particle1 = nullptr;
    SceneObject* particle2 = nullptr;
    SceneObject* particle3 = nullptr;
    HelpLevel003* help = nullptr;
    BoxCollider2D* torch1Collider = nullptr;
    BoxCollider2D* torch2Collider = nullptr;
    // Shown while a groan plays, so the sound can be seen too.
    SceneObject* groan = nullptr;

    void start() override;
    void playMummySound();
    void hideGroan();
    void fireMummy();
    void hideMummy();
    void offMummy();
    void deactivateTorch();
};

class Torch : public Component {
public:
    SceneObject* fire = nullptr;
    void start() override;
    void Fire();
};

// --- hint steps ---

void HelpLevel003::start() { currentStep = 0; }

// Steps past the last one have nothing to show: the current display stays as it is.
void HelpLevel003::showHelp(int step) {
    currentStep = step;
    // The step is stored before this check: with three hints, step 3 is remembered while hint 2
    // stays as it was.
    if (step < 0 || step >= (int)arrHelp.size()) return;
    for (int i = 0; i < (int)arrHelp.size(); ++i) arrHelp[i]->setActive(i == step);
}

void HelpLevel003::hideButtonHelp() {
    showHelp(currentStep);
    helpButton->setActive(false);
}

void HelpLevel003::nextHelp() {
    ++currentStep;
    // An active help button means the hints are closed, so only the counter moves and
    // hideButtonHelp() shows the new step later.
    if (!helpButton->activeSelf()) showHelp(currentStep);
}

void HelpLevel003::hideAllHelp() {
    helpButton->setActive(true);
    for (auto* s : arrHelp) s->setActive(false);
}

void HelpLevel003::hideAllHelpDelayd_3() {
    // Hiding comes first: it brings the button back, so nextHelp() 0.1 s later just counts on. The
    // other way round the next hint would flash up before being hidden.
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
    // Returning before the reschedule below ends the groaning for good once offMummy() has
    // switched the object off.
    if (!object()->activeSelf()) return;
    level::play(object());
    if (groan) {
        groan->setActive(true);
        invokeLater("hideGroan", 1.0f);
    }
    // Each groan books the next one. The shortest wait, 3 s, is longer than the 1 s the groan
    // picture stays up.
    invokeLater("playMummySound", (float)engine().random().range(3, 10));
}

void Level003Listener::hideGroan() {
    if (groan) groan->setActive(false);
}

void Level003Listener::fireMummy() {
    if (!torchFire->activeSelf()) return;  // an unlit torch does nothing
    help->nextHelp();
    level::play(engine().findAny("torch"));
    level::play(engine().findAny("sound_mummy"));
    for (auto* f : fire) {
        f->setActive(true);
        // Back to full opacity, since hideMummy() fades these same sprites to alpha 0.
        if (Sprite* s = f->get<Sprite>()) s->color = Color{1, 1, 1, 1};
    }
    // The fade runs from 2.0 to 2.5 s, so it ends as the exit's 2.5 s delay runs out.
    invokeLater("hideMummy", 2.0f);
    level::openExit(2.5f);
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
    // 0.1 s longer than the fades, so the object is still active until they are done.
    invokeLater("offMummy", 0.6f);
}

void Level003Listener::offMummy() { object()->setActive(false); }

void Level003Listener::deactivateTorch() {
    torch1Collider->setEnabled(false);
    torch2Collider->setEnabled(false);
    // The counter moves on first, then everything is hidden: the help button returns and will open
    // the new step.
    help->nextHelp();
    help->hideAllHelp();
}

// --- torch ---

void Torch::start() { fire->setActive(false); }

void Torch::Fire() {
    fire->setActive(true);
    // The flame takes the layer the torch has at the moment of lighting, not the one set in the
    // scene.
    fire->layer = object()->layer;
    level::play(object());
}

}  // namespace lk

using namespace lk;
LK_CLASS(HelpLevel003, lk::Component);
LK_FIELDS(HelpLevel003, arrHelp, helpButton, currentStep);
LK_REQUIRED(HelpLevel003, arrHelp, helpButton);
LK_OPS(HelpLevel003, showHelp, hideButtonHelp, nextHelp, hideAllHelp, hideAllHelpDelayd_3);
LK_CLASS(HelpTouchUpDownLevel003, lk::Component);
LK_FIELDS(HelpTouchUpDownLevel003, mainHelp);
LK_REQUIRED(HelpTouchUpDownLevel003, mainHelp);
LK_OPS(HelpTouchUpDownLevel003, OnTouchDown, OnTouchUp);
LK_CLASS(Level003Listener, lk::Component);
LK_FIELDS(Level003Listener, fire, hand1, hand2, torchFire, particle1, particle2, particle3, help, torch1Collider, torch2Collider, groan);
// groan is left out because it is optional; the code that uses it checks for null.
LK_REQUIRED(Level003Listener, fire, hand1, hand2, torchFire, particle1, particle2, particle3, help, torch1Collider, torch2Collider);
LK_OPS(Level003Listener, playMummySound, hideGroan, fireMummy, hideMummy, offMummy, deactivateTorch);
LK_CLASS(Torch, lk::Component);
LK_FIELDS(Torch, fire);
LK_REQUIRED(Torch, fire);
LK_OPS(Torch, Fire);
