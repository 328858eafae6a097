/*
 * Handles a pail of a water-measuring puzzle, from pouring to the final weighing. Touching a pail
 * marks it active and makes it kinematic; while it is held, bumping another pail pours, and
 * trigger contacts fill it, empty it or note the scale's pan. Letting go decides the rest: off the
 * pan it falls, on the pan it is snapped into place and weighed against needSize, and a match
 * locks it and opens the exit. After start(), amounts change through setSCurrentize, which keeps
 * label and water drawing in step. The scale's reading is kept in its animator, not in the pail.
 */
#include <string>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// A pail of the measuring puzzle: held, it pours into the pail it bumps; at the tap it is
// filled or emptied; set on the scale's pan it is weighed, and exactly the wanted litres open
// the door.
class PailLevel071 : public Component {
public:
    SceneObject* woter = nullptr;
    TextMesh* label = nullptr;
    int maxSize = 0;
    int currentSize = 0;
    Vec3 startPos{0, 0, 0};
    bool isActive = false;
    bool isColideWidthWeight = false;
    Vec3 cellPosition{0, 0, 0};
    SceneObject* weither = nullptr;
    // The pail last bumped while this one was held; null until then, which setKinematic accepts.
    PailLevel071* otherPail = nullptr;
    AudioSource* emptyAudio = nullptr;
    AudioSource* weightAudio = nullptr;
    bool isFinish = false;
    int needSize = 4;

    void start() override;
    void setSCurrentize(int size);
    void OnTouchDown();
    void OnTouchDrag() {}
    void OnTouchUp();
    void onCollisionEnter(const Collision2D& c) override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;

private:
    void setReading(int anim);
    int reading() const;
    void setKinematic(PailLevel071* p, bool on);
};

namespace {
Animator* scaleAnimator(SceneObject* weither) { return weither ? weither->get<Animator>() : nullptr; }
}  // namespace

void PailLevel071::start() {
    isFinish = false;
    isActive = false;
    isColideWidthWeight = false;
    startPos = object()->position();
    if (label) label->setText(std::to_string(currentSize) + "L");
    // a full pail keeps the water the scene drew in it
    if (currentSize < maxSize && woter) woter->setActive(false);
}

void PailLevel071::setSCurrentize(int size) {
    currentSize = size;
    if (label) label->setText(std::to_string(currentSize) + "L");
    // The water is drawn at full only: a pail of 5 holding 4 hides it, and the label alone tells
    // the amount.
    if (woter) woter->setActive(currentSize == maxSize);
}

void PailLevel071::setReading(int anim) {
    if (auto* a = scaleAnimator(weither)) a->setInteger("anim", anim);
}

int PailLevel071::reading() const {
    auto* a = scaleAnimator(weither);
    return a ? a->getInteger("anim") : 1;
}

void PailLevel071::setKinematic(PailLevel071* p, bool on) {
    if (!p) return;
    if (auto* b = p->object()->get<Rigidbody2D>()) {
        b->setKinematic(on);
        // a body let go falls from rest, not with the speed the drag gave it
        if (!on) b->velocity = Vec2(0, 0);
    }
}

void PailLevel071::OnTouchDown() {
    isActive = true;
    setKinematic(this, true);
    Vec3 p = object()->position();
    object()->setPosition(Vec3(p.x, p.y, startPos.z - 1));  // in front of everything while held
}

void PailLevel071::OnTouchUp() {
    Vec3 p = object()->position();
    object()->setPosition(Vec3(p.x, p.y, startPos.z));
    if (!isColideWidthWeight) {
        setKinematic(this, false);
        isActive = false;
        return;
    }
    isActive = false;
    // The sinking below starts from this fresh position, so weighing the pail again does not push
    // it lower each time.
    object()->setPosition(Vec3(cellPosition.x, cellPosition.y, startPos.z));
    // With needSize at 4, 3 litres give reading 1 and no sinking, 4 give reading 2 and sink 0.65,
    // 5 give reading 3 and sink 1.3.
    if (currentSize == needSize) {
        setReading(2);
        if (weightAudio) weightAudio->play();
        object()->translate(Vec3(0, -0.65f, 0));
        // Also makes onTriggerExit leave the winning reading alone.
        isFinish = true;
        if (otherPail) {
            if (auto* c = otherPail->object()->get<Collider2D>()) c->setEnabled(false);
            setKinematic(otherPail, true);
        }
        if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
        level::openExit(0.5f);
    } else if (currentSize > needSize) {
        setReading(3);
        if (weightAudio) weightAudio->play();
        object()->translate(Vec3(0, -1.3f, 0));
    } else {
        setReading(1);
        if (weightAudio) weightAudio->play();
    }
    // After a win the partner must stay frozen, so it is released just for the other two outcomes.
    if (!isFinish) setKinematic(otherPail, false);
}

void PailLevel071::onCollisionEnter(const Collision2D& c) {
    // Just the held pail pours; the one it bumps, if told of the contact too, would otherwise pour
    // straight back.
    if (!isActive || !c.gameObject || c.gameObject->name.find("pail") == std::string::npos) return;
    auto* other = c.gameObject->get<PailLevel071>();
    if (!other) return;
    otherPail = other;
    if (currentSize <= 0) {
        if (emptyAudio) emptyAudio->play();
        return;
    }
    level::play(object());
    // Holding 5 against a pail of 3 with 1 in it: free is 2, so 3 stay here and the other is full.
    // Holding 2 would fit whole and leave 0.
    int free = other->maxSize - other->currentSize;
    if (free < currentSize) {
        setSCurrentize(currentSize - free);
        other->setSCurrentize(other->maxSize);
    } else {
        other->setSCurrentize(other->currentSize + currentSize);
        setSCurrentize(0);
    }
}

void PailLevel071::onTriggerEnter(Collider2D* other) {
    SceneObject* o = other->object();
    if (o->name == "woter") {
        // Any water at all is poured away and an empty pail is filled up: 2 of 5 becomes 0, and
        // the next contact gives 5.
        setSCurrentize(currentSize != 0 ? 0 : maxSize);
        level::play(o);
    } else if (o->name == "weight_cell") {
        isColideWidthWeight = true;
        cellPosition = o->position();
    }
}

void PailLevel071::onTriggerExit(Collider2D* other) {
    if (other->object()->name != "weight_cell" || isFinish) return;
    // The sound belongs to the pan coming back up; at reading 1, or with no animator, it never
    // sank and stays silent.
    if (reading() != 1 && weightAudio) weightAudio->play();
    isColideWidthWeight = false;
    setReading(1);
    setKinematic(otherPail, false);
}

}  // namespace lk

using lk::PailLevel071;
LK_CLASS(PailLevel071, lk::Component);
LK_FIELDS(PailLevel071, woter, label, maxSize, currentSize, startPos, isActive, isColideWidthWeight, cellPosition,
          weither, otherPail, emptyAudio, weightAudio, isFinish, needSize);
LK_REQUIRED(PailLevel071, woter, label, weither, emptyAudio, weightAudio);
LK_OPS(PailLevel071, OnTouchDown, OnTouchDrag, OnTouchUp, setSCurrentize);
