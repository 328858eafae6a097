/*
 * Plays a sword duel driven by swipes and delayed calls. A swipe puts the player's fighter into a
 * strike or a parry and schedules what follows: sound, hit, return to place and, after a strike,
 * the opponent's answer. A hit is decided only when its delay runs out, by looking at the stance
 * the target holds then. The attac flag keeps the player to one action at a time, and gameOver
 * turns the hits, moves and answers still pending into no-ops.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// A fighter: his stance, his health and its bar.
class ManLevel022 : public Component {
public:
    Vec3 startPosition{0, 0, 0};
    std::string strBlock = "block";
    std::string strAtack = "atack";
    std::string strStill = "still";
    // The stance the hit checks compare with strBlock; it is kept by hand here and not read back
    // from the Animator.
    std::string currentAnim = "still";
    SceneObject* helth = nullptr;
    float helthCount = 1;

    void start() override;
    void atack();
    void block();
    void setStill();
    void helthMinus();
};

// The duel: a swipe to the left strikes, one to the right parries. The opponent answers every
// strike, and now and then parries it.
class Level022Controller : public Component {
public:
    SceneObject* man1 = nullptr;
    SceneObject* man2 = nullptr;
    SceneObject* blood = nullptr;
    Vec2 dragStartPos{0, 0};
    // Set while the player's action runs; further swipes are ignored until attackComplete clears
    // it.
    bool attac = false;
    AudioSource* swordAudio = nullptr;
    AudioSource* swordAudio2 = nullptr;
    bool gameOver = false;

    void start() override;
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void man2Attac();
    void man2Block();
    void Man1goStartPos();
    void Man2goStartPos();
    void attackComplete();
    void swipeAudio();
    void showBloodMen2();
    void showBloodMen1();
    void man1DisableAnimator();
    void man2DisableAnimator();

private:
    ManLevel022* fighter(SceneObject* o) const { return o->get<ManLevel022>(); }
    void showBlood(SceneObject* at);
};

namespace {
void fire(SceneObject* o, const char* trigger) {
    if (auto* a = o->get<Animator>()) a->setTrigger(trigger);
}
void lunge(SceneObject* o, float dx) {
    const Vec3 p = o->localPosition();
    Tween::moveLocal(o, Vec3(p.x + dx, p.y, p.z), 0.1f);
}
AudioSource* audioOf(const char* name) {
    SceneObject* o = engine().find(name);
    return o ? o->get<AudioSource>() : nullptr;
}
}  // namespace

// --- ManLevel022 ---

void ManLevel022::start() {
    Tween::color(helth, Color{0, 1, 0, 1}, 0.01f);
    // Man1goStartPos and Man2goStartPos bring the fighter back to this place after a lunge, so it
    // has to be taken before the first one.
    startPosition = object()->localPosition();
    helthCount = 1;
}

void ManLevel022::atack() {
    fire(object(), "atack");
    currentAnim = strAtack;
    invokeLater("setStill", 0.45f);
}

void ManLevel022::block() {
    fire(object(), "block");
    currentAnim = strBlock;
    // A parry protects for 0.45 s only; after that setStill lets hits through again.
    invokeLater("setStill", 0.45f);
}

void ManLevel022::setStill() { currentAnim = strStill; }

void ManLevel022::helthMinus() {
    if (helthCount <= 0) return;
    // The colour follows the health before this hit: a hit at 0.6 still leaves the bar green, one
    // at 0.4 turns it red.
    Tween::color(helth, helthCount > 0.5f ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1}, 0.2f);
    helthCount -= 0.1f;
    const Vec3 s = helth->localScale();
    // The remaining health is used directly as the bar's x scale, 1 being full.
    Tween::scaleLocal(helth, Vec3(helthCount, s.y, s.z), 0.1f);
}

// --- Level022Controller ---

void Level022Controller::start() {
    blood = engine().find("blood");
    swordAudio = audioOf("swordAudio");
    swordAudio2 = audioOf("swordAudio2");
}

void Level022Controller::OnTouchDown(Vec2 point) { dragStartPos = point; }

void Level022Controller::OnTouchDrag(Vec2 point) {
    if (attac || gameOver) return;
    // Positive when the finger has moved left of where it went down.
    const float dx = dragStartPos.x - point.x;
    if (dx > 1.5f) {
        attac = true;
        fighter(man1)->atack();
        lunge(man1, -0.5f);
        invokeLater("Man1goStartPos", 1.0f);
        // The hit comes 0.5 s after the swipe, behind the sound at 0.3 s and before the fighter
        // goes back at 1.0 s.
        invokeLater("showBloodMen2", 0.5f);
        invokeLater("attackComplete", 1.5f);
        invokeLater("swipeAudio", 0.3f);
        if (engine().random().range(0, 2) == 1) {
            invokeLater("man2Attac", 3.5f);
            // The parry starts at 0.1 s and lasts until 0.55 s, so it covers the hit due at 0.5 s.
            // A longer delay for the hit or a shorter stance would let the strike through.
            invokeLater("man2Block", 0.1f);
        } else {
            invokeLater("man2Attac", 2.0f);
        }
    } else if (dx < -1.5f) {
        attac = true;
        fighter(man1)->block();
        lunge(man1, 0.5f);
        invokeLater("Man1goStartPos", 1.0f);
        invokeLater("attackComplete", 1.5f);
    }
}

void Level022Controller::man2Attac() {
    if (gameOver) return;
    fighter(man2)->atack();
    lunge(man2, 0.5f);
    invokeLater("Man2goStartPos", 1.0f);
    // To parry this, the player must swipe right between about 0.05 s and 0.5 s after the strike
    // begins, as the stance lasts 0.45 s.
    invokeLater("showBloodMen1", 0.5f);
    invokeLater("swipeAudio", 0.3f);
    invokeLater("attackComplete", 1.5f);
}

void Level022Controller::man2Block() {
    if (gameOver) return;
    fighter(man2)->block();
    lunge(man2, -0.5f);
    invokeLater("Man2goStartPos", 0.3f);
}

void Level022Controller::Man1goStartPos() {
    if (gameOver) return;
    Tween::moveLocal(man1, fighter(man1)->startPosition, 0.2f);
}

void Level022Controller::Man2goStartPos() {
    if (gameOver) return;
    Tween::moveLocal(man2, fighter(man2)->startPosition, 0.2f);
}

void Level022Controller::attackComplete() { attac = false; }

void Level022Controller::swipeAudio() {
    if (swordAudio) swordAudio->play();
}

void Level022Controller::showBloodMen2() {
    // A strike still on its way when the duel ended (either fighter down) lands on nobody.
    if (gameOver) return;
    ManLevel022* m2 = fighter(man2);
    if (m2->currentAnim == m2->strBlock) {
        if (swordAudio2) swordAudio2->play();
        return;
    }
    m2->helthMinus();
    level::play(man2);
    // Ten hits of 0.1 use up the health, but float subtraction need not end at exactly 0. The
    // limit of 0.05 lies between the ninth hit (about 0.1) and the tenth (about 0).
    if (m2->helthCount < 0.05f) {
        fire(man2, "kill");
        level::play(man1);
        level::openExit(0.5f);
        if (auto* c = object()->getInParent<Collider2D>()) c->setEnabled(false);
        gameOver = true;
    }
    showBlood(man2);
}

// Mirror of showBloodMen2 for the player's fighter; his fall ends the duel without opening the
// exit.
void Level022Controller::showBloodMen1() {
    if (gameOver) return;
    ManLevel022* m1 = fighter(man1);
    if (m1->currentAnim == m1->strBlock) {
        if (swordAudio2) swordAudio2->play();
        return;
    }
    m1->helthMinus();
    level::play(man2);
    if (m1->helthCount < 0.05f) {
        fire(man1, "kill");
        level::play(man1);
        gameOver = true;
    }
    showBlood(man1);
}

void Level022Controller::showBlood(SceneObject* at) {
    if (!blood) return;
    const Vec3 p = blood->position();
    // Only x follows the fighter who was hit; height and depth stay as they were.
    blood->setPosition(Vec3(at->position().x, p.y, p.z));
    fire(blood, "show");
}

void Level022Controller::man1DisableAnimator() {
    if (auto* a = man1->get<Animator>()) a->setEnabled(false);
}

void Level022Controller::man2DisableAnimator() {
    if (auto* a = man2->get<Animator>()) a->setEnabled(false);
}

}  // namespace lk

using lk::Level022Controller;
using lk::ManLevel022;
LK_CLASS(ManLevel022, lk::Component);
LK_FIELDS(ManLevel022, helth, helthCount, currentAnim);
LK_REQUIRED(ManLevel022, helth);
LK_OPS(ManLevel022, atack, block, setStill, helthMinus);
LK_CLASS(Level022Controller, lk::Component);
LK_FIELDS(Level022Controller, man1, man2, gameOver, attac);
LK_REQUIRED(Level022Controller, man1, man2);
// The names given to invokeLater as strings appear in this list, so renaming a method means
// changing the string and the list as well.
LK_OPS(Level022Controller, OnTouchDown, OnTouchDrag, man2Attac, man2Block, Man1goStartPos, Man2goStartPos,
       attackComplete, swipeAudio, showBloodMen2, showBloodMen1, man1DisableAnimator, man2DisableAnimator);
