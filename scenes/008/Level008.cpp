/*
 * Runs a pair-matching card game in which the cards report to one shared board object. A tap
 * starts a turn sequence; a card that has finished turning face up hands itself to
 * Madjong008::setObject(), which keeps the first card and compares the second with it by tipe.
 * firstObj and openCount track the current try, and screenCollider is active from the second
 * opening until the match or miss has been dealt with. Matches count chipCoupleCount down, and the
 * last one opens the exit.
 */
#include <algorithm>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "engine/core/Seq.h"

namespace lk {

class AudioSource;
class Madjong008;

// A picture card of the memory game: a tap turns it over or back.
class Chip008 : public Component {
public:
    SceneObject* empty = nullptr;  // the back
    SceneObject* eye = nullptr;
    SceneObject* sfinks = nullptr;
    SceneObject* scorobey = nullptr;
    SceneObject* nifertity = nullptr;
    SceneObject* ankh = nullptr;
    SceneObject* cat = nullptr;
    SceneObject* anibus = nullptr;
    SceneObject* currentObject = nullptr;  // the face chosen by tipe
    // Picks the face in start(), and equal values make a pair. Outside 1 to 7 the card gets no
    // face, and a tap then only plays its sound.
    int tipe = 1;
    SceneObject* madjong = nullptr;

    void start() override;
    void OnTouchUp();
    void openChip();
    void hideChip();
    void verification();

private:
    Madjong008* game() const;
    Seq turn(bool faceUp);
};

// The memory game: pairs of equal cards vanish; a wrong pair turns back and the second card
// changes places with another one.
class Madjong008 : public Component {
public:
    // Cards still in play, from which afterMiss() draws a partner for the swap; matched cards are
    // taken out.
    std::vector<SceneObject*> arrChips;
    SceneObject* screenCollider = nullptr;
    SceneObject* firstObj = nullptr;
    SceneObject* secondObj = nullptr;
    AudioSource* audioSucces = nullptr;
    AudioSource* errorAudio = nullptr;
    // Pairs still to be found. With 3, the first two matches leave 2 and then 1; the third sees 1
    // and opens the exit.
    int chipCoupleCount = 1;
    int openCount = 0;

    void setObject(SceneObject* card);
    void removeSecomdObj();

private:
    Seq fadeAway(SceneObject* card, float delay);
    Seq afterMiss(SceneObject* first, SceneObject* second);
    void removeChip(SceneObject* card);
};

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
    level::play(object());
    Madjong008* g = game();
    if (!currentObject || !g) return;
    if (currentObject->activeSelf()) {
        hideChip();
        // Without this, the next card opened would be compared with one that is face down again.
        if (g->firstObj == object()) g->firstObj = nullptr;  // the try starts again
        return;
    }
    openChip();
    g->openCount += 1;
    // Switched on at the second tap, not at the comparison 0.4 s later, so it is already active
    // while the card turns.
    if (g->openCount == 2 && g->screenCollider) g->screenCollider->setActive(true);
}

void Chip008::openChip() { startSequence(turn(true)); }
void Chip008::hideChip() { startSequence(turn(false)); }

// The card narrows to an edge, swaps its face and widens again.
Seq Chip008::turn(bool faceUp) {
    // The faces swap at a tenth of the width, where the change hardly shows. The wait has to match
    // the tween time, or the swap would happen on a card that is still wide.
    Tween::scaleLocal(object(), Vec3(0.1f, 1, 1), 0.2f);
    co_await wait(0.2f);
    if (empty) empty->setActive(!faceUp);
    if (currentObject) currentObject->setActive(faceUp);
    if (!faceUp)
        if (Madjong008* g = game()) g->openCount = 0;
    Tween::scaleLocal(object(), Vec3(1, 1, 1), 0.2f);
    if (faceUp) {
        // The card reports only when fully open, 0.2 + 0.2 = 0.4 s into the turn, so the second
        // face is seen before a match fades or a miss turns back.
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

// Takes both cards as arguments because setObject() clears firstObj and secondObj right after
// starting this, before the first wait is over.
Seq Madjong008::afterMiss(SceneObject* first, SceneObject* second) {
    co_await wait(0.1f);
    if (Chip008* c = chipOf(first)) c->hideChip();
    if (second != first)
        if (Chip008* c = chipOf(second)) c->hideChip();
    co_await wait(0.2f);
    if (screenCollider) screenCollider->setActive(false);
    // the card just missed changes places with another card still in play
    std::vector<SceneObject*> others;
    // The first card of the missed pair stays in the pool, so the two may trade places with each
    // other.
    for (SceneObject* c : arrChips)
        if (c && c != second) others.push_back(c);
    if (others.empty() || !second) co_return;
    SceneObject* other = others[engine().random().range(0, (int)others.size())];
    // Both places are read before either tween starts, as each card needs the other's old place.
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
    // The last test keeps a card that is handed in twice from matching itself.
    if (a && b && a->tipe == b->tipe && firstObj != secondObj) {
        if (audioSucces) audioSucces->play();
        startSequence(fadeAway(firstObj, 0));
        startSequence(fadeAway(secondObj, 0.1f));
        invokeLater("removeSecomdObj", 0.1f);
        if (chipCoupleCount-- <= 1)
            level::openExit(1.0f);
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
// currentObject and madjong are not listed, as start() fills them.
LK_FIELDS(Chip008, empty, eye, sfinks, scorobey, nifertity, ankh, cat, anibus, tipe);
LK_OPS(Chip008, OnTouchUp, openChip, hideChip, verification);
LK_CLASS(Madjong008, lk::Component);
LK_FIELDS(Madjong008, arrChips, screenCollider, audioSucces, errorAudio, chipCoupleCount);
LK_OPS(Madjong008, setObject, removeSecomdObj);
