#include "scenes/008/Level008.h"
#include <algorithm>
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

namespace {
Chip008* chipOf(SceneObject* o) { return o ? o->get<Chip008>() : nullptr; }
}  // namespace

// --- Chip008 ---

void Chip008::start() {
    madjong = engine().find("Madjong");
    switch (tipe) {
        case 1: currentObject = eye; break;
        case 2: currentObject = sfinks; break;
        case 3: currentObject = scorobey; break;
        case 4: currentObject = nifertity; break;
        case 5: currentObject = ankh; break;
        case 6: currentObject = cat; break;
        case 7: currentObject = anibus; break;
        default: currentObject = nullptr; break;
    }
}

Madjong008* Chip008::game() const { return madjong ? madjong->get<Madjong008>() : nullptr; }

void Chip008::OnTouchUp() {
    if (auto* a = object()->get<AudioSource>()) a->play();
    Madjong008* g = game();
    if (!currentObject || !g) return;
    if (currentObject->activeSelf()) {
        hideChip();
        if (g->firstObj == object()) g->firstObj = nullptr;  // the try starts again
        return;
    }
    openChip();
    g->openCount += 1;
    if (g->openCount == 2 && g->screenCollider) g->screenCollider->setActive(true);
}

void Chip008::openChip() { startSequence(turn(true)); }
void Chip008::hideChip() { startSequence(turn(false)); }

// The card narrows to an edge, swaps its face and widens again.
Seq Chip008::turn(bool faceUp) {
    Tween::scaleLocal(object(), Vec3(0.1f, 1, 1), 0.2f);
    co_await wait(0.2f);
    if (empty) empty->setActive(!faceUp);
    if (currentObject) currentObject->setActive(faceUp);
    if (!faceUp)
        if (Madjong008* g = game()) g->openCount = 0;
    Tween::scaleLocal(object(), Vec3(1, 1, 1), 0.2f);
    if (faceUp) {
        co_await wait(0.2f);
        verification();
    }
}

void Chip008::verification() {
    if (Madjong008* g = game()) g->setObject(object());
}

// --- Madjong008 ---

void Madjong008::removeChip(SceneObject* card) {
    arrChips.erase(std::remove(arrChips.begin(), arrChips.end(), card), arrChips.end());
}

Seq Madjong008::fadeAway(SceneObject* card, float delay) {
    if (delay > 0) co_await wait(delay);
    Chip008* chip = chipOf(card);
    if (chip && chip->currentObject) Tween::color(chip->currentObject, Color{1, 1, 1, 0}, 0.5f);
    co_await wait(0.5f);
    card->setActive(false);
}

void Madjong008::removeSecomdObj() {
    if (screenCollider) screenCollider->setActive(false);
    openCount = 0;
}

Seq Madjong008::afterMiss(SceneObject* first, SceneObject* second) {
    co_await wait(0.1f);
    if (Chip008* c = chipOf(first)) c->hideChip();
    if (second != first)
        if (Chip008* c = chipOf(second)) c->hideChip();
    co_await wait(0.2f);
    if (screenCollider) screenCollider->setActive(false);
    // the card just missed changes places with another card still in play
    std::vector<SceneObject*> others;
    for (SceneObject* c : arrChips)
        if (c && c != second) others.push_back(c);
    if (others.empty() || !second) co_return;
    SceneObject* other = others[engine().random().range(0, (int)others.size())];
    Vec3 a = second->localPosition(), b = other->localPosition();
    Tween::moveLocal(second, b, 0.2f);
    Tween::moveLocal(other, a, 0.2f);
}

void Madjong008::setObject(SceneObject* card) {
    if (!card) return;
    if (!firstObj) {
        firstObj = card;
        return;
    }
    secondObj = card;
    Chip008* a = chipOf(firstObj);
    Chip008* b = chipOf(secondObj);
    if (a && b && a->tipe == b->tipe && firstObj != secondObj) {
        if (audioSucces) audioSucces->play();
        startSequence(fadeAway(firstObj, 0));
        startSequence(fadeAway(secondObj, 0.1f));
        invokeLater("removeSecomdObj", 0.1f);
        if (chipCoupleCount-- <= 1)
            if (SceneObject* e = engine().find("Exit"))
                if (auto* exit = e->get<Exit>()) exit->openDelayed_1();
        removeChip(firstObj);
        removeChip(secondObj);
    } else {
        if (errorAudio) errorAudio->play();
        startSequence(afterMiss(firstObj, secondObj));
    }
    firstObj = nullptr;
    secondObj = nullptr;
}

}  // namespace lk

using lk::Chip008;
using lk::Madjong008;
LK_CLASS(Chip008, lk::Component);
LK_FIELDS(Chip008, empty, eye, sfinks, scorobey, nifertity, ankh, cat, anibus, tipe);
LK_OPS(Chip008, OnTouchUp, openChip, hideChip, verification);
LK_CLASS(Madjong008, lk::Component);
LK_FIELDS(Madjong008, arrChips, screenCollider, audioSucces, errorAudio, chipCoupleCount);
LK_OPS(Madjong008, setObject, removeSecomdObj);
