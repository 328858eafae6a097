/*
 * Uses the spider's own active flag as the record of whether it lives. killSpider clears that
 * flag, which ends the idle sound loop and lets removeWeb switch webs off. The webs may go in any
 * order, and checkFinish opens the exit once all three are off.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The attic: the spider guards its webs; once it is dead the broom clears them.
class Level045Controller : public Component {
public:
    SceneObject* spider = nullptr;
    SceneObject* web1 = nullptr;
    SceneObject* web2 = nullptr;
    SceneObject* web3 = nullptr;
    SceneObject* blood = nullptr;
    SceneObject* bloom = nullptr;  // the broom
    bool w1 = false, w2 = false, w3 = false;

    void start() override;
    void audioSpiderPlay();
    void killSpider();
    void web1_remove();
    void web2_remove();
    void web3_remove();
    void checkFinish();

private:
    void removeWeb(SceneObject* web);
};

// The spider: a tap only makes it hiss.
class SpiderLevel045 : public Component {
public:
    AudioSource* spiderAudio = nullptr;

    void OnTouchDown();
};

// --- Level045Controller ---

void Level045Controller::start() {
    w1 = w2 = w3 = false;
    audioSpiderPlay();
}

void Level045Controller::audioSpiderPlay() {
    if (!spider->activeSelf()) return;  // a dead spider is silent
    level::play(spider);
    // Each call books the next, so after a kill the loop ends at its next turn, at most 3 s later.
    invokeLater("audioSpiderPlay", 3.0f);
}

void Level045Controller::killSpider() {
    // A repeated kill would show and sound the blood again.
    if (!spider->activeSelf()) return;
    blood->setPosition(spider->position());
    if (auto* a = blood->get<Animator>()) a->setTrigger("show");
    level::play(blood);
    spider->setActive(false);
}

void Level045Controller::removeWeb(SceneObject* web) {
    // Played before the check, so the sweep is heard even when the living spider keeps the web.
    level::play(bloom);
    if (spider->activeSelf()) return;  // it would only spin the web again
    web->setActive(false);
    // Must follow the switch-off, or the last web would still count as standing.
    checkFinish();
}

// Argument-free wrappers, one per web, are what LK_OPS lists; removeWeb itself is not on it.
void Level045Controller::web1_remove() { removeWeb(web1); }
void Level045Controller::web2_remove() { removeWeb(web2); }
void Level045Controller::web3_remove() { removeWeb(web3); }

void Level045Controller::checkFinish() {
    if (!web1->activeSelf() && !web2->activeSelf() && !web3->activeSelf()) level::openExit(0.5f);
}

// --- SpiderLevel045 ---

void SpiderLevel045::OnTouchDown() { spiderAudio->play(); }

}  // namespace lk

using lk::Level045Controller;
using lk::SpiderLevel045;
LK_CLASS(Level045Controller, lk::Component);
LK_FIELDS(Level045Controller, spider, web1, web2, web3, blood, bloom);
LK_REQUIRED(Level045Controller, spider, web1, web2, web3, blood, bloom);
LK_OPS(Level045Controller, audioSpiderPlay, killSpider, web1_remove, web2_remove, web3_remove, checkFinish);
LK_CLASS(SpiderLevel045, lk::Component);
LK_FIELDS(SpiderLevel045, spiderAudio);
LK_REQUIRED(SpiderLevel045, spiderAudio);
LK_OPS(SpiderLevel045, OnTouchDown);
