#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The bear in front of the door roars at anyone who comes near; honey makes him leave.
class Bear_level015 : public Component {
public:
    SceneObject* bear2 = nullptr;

    void OnTouchDown() { BearRoar(); }
    void BearRoar();
    void PlayAudio();
    void showBear2();
};

// The bees over the hive: they buzz every 2 s until the fire smokes them out.
class MuskaLevel015 : public Component {
public:
    SceneObject* fire = nullptr;

    void start() override;
    void PlayAudio();
    void HideBeaz();
    void disableBeaz();
};

// The full honey pot, filled from the hive once the bees are gone.
class Pot3_level015 : public Component {
public:
    SceneObject* muska = nullptr;
    SceneObject* honey = nullptr;

    void ShowPot3();
    void PlayAudio();
};

namespace {
void startColorTween(SceneObject* o) {
    if (o)
        if (auto* t = o->get<TweenColor>()) t->setEnabled(true);
}
}  // namespace

void Bear_level015::BearRoar() {
    if (auto* a = object()->get<Animator>()) a->setTrigger("bear_roar");
    level::play(object());
    invokeLater("PlayAudio", 2.5f);
}

void Bear_level015::PlayAudio() { level::play(object()); }

void Bear_level015::showBear2() {
    if (bear2) bear2->setActive(true);
    object()->setActive(false);
    if (bear2) TweenPosition::begin(bear2, 1.0f, Vec3(-1.5f, -1.0f, -1.0f));
    level::openExit(0.5f);
    level::play(bear2);
}

void MuskaLevel015::start() { PlayAudio(); }

void MuskaLevel015::PlayAudio() {
    level::play(object());
    invokeLater("PlayAudio", 2.0f);
}

void MuskaLevel015::HideBeaz() {
    if (fire) fire->setActive(true);
    level::play(fire);
    startColorTween(object());
    startColorTween(fire);
    if (auto* a = object()->get<AudioSource>()) a->volume = 1;
    invokeLater("disableBeaz", 2.0f);
}

void MuskaLevel015::disableBeaz() {
    if (auto* a = object()->getInParent<Animator>()) a->setEnabled(false);
    object()->setActive(false);
}

void Pot3_level015::ShowPot3() {
    if (muska && muska->activeSelf()) return;
    object()->setActive(true);
    if (auto* a = object()->get<Animator>()) a->setTrigger("go");
    level::useUpItem();
    invokeLater("PlayAudio", 0.5f);
    if (honey) honey->setActive(false);
}

// The pot has landed: its animation lets go so the pot can be carried.
void Pot3_level015::PlayAudio() {
    level::play(object());
    if (auto* a = object()->get<Animator>()) a->setEnabled(false);
}

}  // namespace lk

using lk::Bear_level015;
using lk::MuskaLevel015;
using lk::Pot3_level015;
LK_CLASS(Bear_level015, lk::Component);
LK_FIELDS(Bear_level015, bear2);
LK_OPS(Bear_level015, OnTouchDown, BearRoar, PlayAudio, showBear2);
LK_CLASS(MuskaLevel015, lk::Component);
LK_FIELDS(MuskaLevel015, fire);
LK_OPS(MuskaLevel015, PlayAudio, HideBeaz, disableBeaz);
LK_CLASS(Pot3_level015, lk::Component);
LK_FIELDS(Pot3_level015, muska, honey);
LK_OPS(Pot3_level015, ShowPot3, PlayAudio);
