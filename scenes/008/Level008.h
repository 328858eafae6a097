#pragma once
#include <vector>
#include "engine/core/Component.h"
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
    std::vector<SceneObject*> arrChips;
    SceneObject* screenCollider = nullptr;
    SceneObject* firstObj = nullptr;
    SceneObject* secondObj = nullptr;
    AudioSource* audioSucces = nullptr;
    AudioSource* errorAudio = nullptr;
    int chipCoupleCount = 1;
    int openCount = 0;

    void setObject(SceneObject* card);
    void removeSecomdObj();

private:
    Seq fadeAway(SceneObject* card, float delay);
    Seq afterMiss(SceneObject* first, SceneObject* second);
    void removeChip(SceneObject* card);
};

}  // namespace lk
