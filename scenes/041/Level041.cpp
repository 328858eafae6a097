#include <string>
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

class AudioSource;
class Level041plane;

// The 6 x 6 sliding board, and the padlock on the door that the key opens.
class Level041Controller : public Component {
public:
    int arrPoint[6][6] = {};  // row top to bottom, column left to right: 0 empty, 1-2 sliding, 3 fixed
    AudioSource* clickAudio = nullptr;  // a tile with nowhere to go
    AudioSource* errorAud = nullptr;    // a fixed tile

    void start() override;
    void moveObj(Level041plane* tile);
    void openDoor();
};

// One tile of the board; its name ends in its starting row and column, counted from 1.
class Level041plane : public Component {
public:
    int i = 0, j = 0;
    Level041Controller* controller = nullptr;
    bool isActive = true;

    void onCreate() override;
    void start() override;
    void OnTouchDown();
    void setActive();
    // The local position of the cell (row, column), from where the tile started.
    Vec3 cellPosition(int row, int col) const;

private:
    Vec3 origin_{0, 0, 0};
};

// The key, riding on one tile until that tile brings it to its spot.
class KeyLevel041 : public Component {
public:
    SceneObject* parentObj = nullptr;
    Vec3 startPos{0, 0, 0};

    void start() override;
    void resetKey();
    void goKey();
    // While it rides its tile, a tap on the key is a tap on the tile.
    void OnTouchDown();
    void onTriggerEnter(Collider2D* other) override;

private:
    bool arrived_ = false;
};

namespace {

constexpr float kStep = 0.7f;

const int kBoard[6][6] = {
    {2, 1, 1, 1, 1, 1},
    {3, 1, 3, 1, 1, 1},
    {1, 1, 1, 3, 1, 1},
    {1, 3, 3, 1, 3, 1},
    {1, 1, 1, 1, 1, 1},
    {3, 1, 1, 0, 1, 1},
};

void setCollider(SceneObject* o, bool on) {
    if (auto* c = o->get<Collider2D>()) c->setEnabled(on);
}

void trigger(const char* objectName, const char* name) {
    if (SceneObject* o = engine().find(objectName))
        if (auto* a = o->get<Animator>()) a->setTrigger(name);
}

}  // namespace

// --- Level041Controller ---

void Level041Controller::start() {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) arrPoint[r][c] = kBoard[r][c];
}

void Level041Controller::moveObj(Level041plane* tile) {
    const int i = tile->i, j = tile->j;
    const int v = arrPoint[i][j];
    log::info("i = " + std::to_string(i) + ", j= " + std::to_string(j));
    log::info("value = " + std::to_string(v));
    if (v == 3) {
        errorAud->play();
        return;
    }
    // right, left, below, above: the first empty cell inside the board
    const int di[4] = {0, 0, 1, -1}, dj[4] = {1, -1, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const int ni = i + di[k], nj = j + dj[k];
        if (ni < 0 || ni > 5 || nj < 0 || nj > 5 || arrPoint[ni][nj] != 0) continue;
        arrPoint[ni][nj] = v;
        arrPoint[i][j] = 0;
        tile->i = ni;
        tile->j = nj;
        // The target comes from the cell, not from where the tile is now: a tile still on its
        // way lands on the grid all the same.
        Tween::moveLocal(tile->object(), tile->cellPosition(ni, nj), 0.2f);
        level::play(object());
        return;
    }
    clickAudio->play();
}

void Level041Controller::openDoor() {
    level::openExit();
    setCollider(object(), false);
}

// --- Level041plane ---

void Level041plane::onCreate() { trigger("desk", "show"); }

void Level041plane::start() {
    const std::string& n = object()->name;
    i = n[n.size() - 2] - '0' - 1;
    j = n[n.size() - 1] - '0' - 1;
    const Vec3 p = object()->localPosition();
    origin_ = Vec3(p.x - j * kStep, p.y + i * kStep, p.z);
}

Vec3 Level041plane::cellPosition(int row, int col) const {
    return Vec3(origin_.x + col * kStep, origin_.y - row * kStep, origin_.z);
}

void Level041plane::OnTouchDown() {
    if (isActive) {
        controller->moveObj(this);
        isActive = false;
    }
    invokeLater("setActive", 0.3f);
}

void Level041plane::setActive() { isActive = true; }

// --- KeyLevel041 ---

void KeyLevel041::start() {
    startPos = object()->localPosition();
    invokeLater("resetKey", 0.1f);
}

void KeyLevel041::resetKey() { object()->setLocalPosition(startPos); }

void KeyLevel041::OnTouchDown() {
    if (!arrived_) parentObj->send("OnTouchDown");
}

void KeyLevel041::onTriggerEnter(Collider2D* other) {
    if (arrived_ || other->object()->name != "plane64") return;
    arrived_ = true;
    setCollider(parentObj, false);  // the tile is home: it no longer slides
    invokeLater("goKey", 0.3f);
}

void KeyLevel041::goKey() {
    level::play(object());
    if (auto* e = object()->get<Entity>()) e->clickToPickUpTurnOn();
    if (SceneObject* items = engine().find("Items")) object()->setParent(items);
    const Vec3 p = object()->localPosition();
    Tween::moveLocal(object(), Vec3(p.x, p.y - 0.9f, p.z), 0.3f);
    trigger("desk", "hide");
}

}  // namespace lk

using lk::KeyLevel041;
using lk::Level041Controller;
using lk::Level041plane;
LK_CLASS(Level041Controller, lk::Component);
LK_FIELDS(Level041Controller, clickAudio, errorAud);
LK_REQUIRED(Level041Controller, clickAudio, errorAud);
LK_OPS(Level041Controller, openDoor);
LK_CLASS(Level041plane, lk::Component);
LK_FIELDS(Level041plane, controller);
LK_REQUIRED(Level041plane, controller);
LK_OPS(Level041plane, OnTouchDown, setActive);
LK_CLASS(KeyLevel041, lk::Component);
LK_FIELDS(KeyLevel041, parentObj);
LK_REQUIRED(KeyLevel041, parentObj);
LK_OPS(KeyLevel041, resetKey, goKey, OnTouchDown);
