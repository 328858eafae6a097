#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class AudioSource;
class Level043Plane;

// A 5 x 3 sliding puzzle: the level deals it 1 s after the start, the player puts it back.
class Level043Controller : public Component {
public:
    int arrPoint[5][3] = {};  // the tile number on each cell, 0 the empty one
    AudioSource* errorAud = nullptr;
    std::vector<SceneObject*> arrObj;  // [k] tile k for k = 1 to 14; [0] the missing piece
    SceneObject* desk = nullptr;

    void start() override;
    void reset();
    void moveObj(Level043Plane* tile);
    void moveObjFast(Level043Plane* tile);
    void checkFinish();
    void openDoor();

private:
    // Moves the tile into the empty cell next to it; false when there is none.
    bool slide(Level043Plane* tile, bool animate);
    void setTilesTouchable(bool on);
    bool solved() const;
};

// One tile; its name ends in its starting row and column, counted from 1.
class Level043Plane : public Component {
public:
    int i = 0, j = 0;
    Level043Controller* controller = nullptr;
    bool isActive = true;

    void start() override;
    void OnTouchDown();
    void setActive();
    Vec3 cellPosition(int row, int col) const;

private:
    friend class Level043Controller;
    void readCell();
    bool cellRead_ = false;
    Vec3 origin_{0, 0, 0};
};

// The brass button under the board: it opens the lid.
class ButtonLevel043 : public Component {
public:
    SceneObject* desk = nullptr;
    AudioSource* clickAudio = nullptr;

    void start() override;
    void OnTouchDown();
};

namespace {

constexpr float kStepX = 1.23f, kStepY = 1.11f;
// Legal moves made from the solved board when dealing: enough to mix it well, few enough that
// a player can put it back.
constexpr int kShuffleMoves = 30;

void setTrigger(SceneObject* o, const char* name) {
    if (o)
        if (auto* a = o->get<Animator>()) a->setTrigger(name);
}

}  // namespace

// --- Level043Controller ---

void Level043Controller::start() {
    setTilesTouchable(false);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) arrPoint[r][c] = 3 * r + c;
    desk = engine().find("desk");
    invokeLater("reset", 1.0f);
}

void Level043Controller::setTilesTouchable(bool on) {
    for (size_t k = 1; k < arrObj.size(); ++k)
        if (auto* c = arrObj[k]->get<Collider2D>()) c->setEnabled(on);
}

bool Level043Controller::solved() const {
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            if (arrPoint[r][c] != 3 * r + c) return false;
    return true;
}

void Level043Controller::reset() {
    // A walk of legal moves from the solved board, drawn from the seeded generator, so the
    // board dealt can always be put back. It never undoes the move just made, and goes on
    // past the count until the board is out of order.
    Random& rng = engine().random();
    int last = -1;
    for (int n = 0; n < kShuffleMoves || (solved() && n < 1000); ++n) {
        int er = 0, ec = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (arrPoint[r][c] == 0) er = r, ec = c;
        int choices[4], count = 0;
        const int dr[4] = {0, 0, 1, -1}, dc[4] = {1, -1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const int r = er + dr[k], c = ec + dc[k];
            if (r < 0 || r > 4 || c < 0 || c > 2 || arrPoint[r][c] == last) continue;
            choices[count++] = arrPoint[r][c];
        }
        last = choices[rng.range(0, count)];
        if (auto* p = arrObj[last]->get<Level043Plane>()) moveObjFast(p);
    }
    Tween::color(arrObj[0], Color{1, 1, 1, 0.1f}, 0);
    setTilesTouchable(true);
    std::string dealt = "board dealt:";
    for (int r = 0; r < 5; ++r) {
        dealt += r ? " /" : "";
        for (int c = 0; c < 3; ++c) dealt += " " + std::to_string(arrPoint[r][c]);
    }
    log::info(dealt);
}

bool Level043Controller::slide(Level043Plane* tile, bool animate) {
    tile->readCell();
    const int i = tile->i, j = tile->j;
    const int dr[4] = {0, 0, 1, -1}, dc[4] = {1, -1, 0, 0};  // right, left, below, above
    for (int k = 0; k < 4; ++k) {
        const int r = i + dr[k], c = j + dc[k];
        if (r < 0 || r > 4 || c < 0 || c > 2 || arrPoint[r][c] != 0) continue;
        arrPoint[r][c] = arrPoint[i][j];
        arrPoint[i][j] = 0;
        tile->i = r;
        tile->j = c;
        // from the cell, not from where the tile is now, so a tile on its way lands on the grid
        const Vec3 to = tile->cellPosition(r, c);
        if (animate) Tween::moveLocal(tile->object(), to, 0.2f);
        else tile->object()->setLocalPosition(to);
        return true;
    }
    return false;
}

void Level043Controller::moveObjFast(Level043Plane* tile) { slide(tile, false); }

void Level043Controller::moveObj(Level043Plane* tile) {
    log::info("i = " + std::to_string(tile->i) + ", j= " + std::to_string(tile->j));
    log::info("value = " + std::to_string(arrPoint[tile->i][tile->j]));
    if (!slide(tile, true)) {
        errorAud->play();
        return;
    }
    level::play(object());
    checkFinish();
}

void Level043Controller::checkFinish() {
    if (!solved()) return;
    Tween::color(arrObj[0], Color{1, 1, 1, 1}, 0);
    setTilesTouchable(false);
    setTrigger(desk, "hide");
    invokeLater("openDoor", 1.0f);
}

void Level043Controller::openDoor() { level::openExit(); }

// --- Level043Plane ---

void Level043Plane::readCell() {
    // The controller may deal before this tile's own start has run.
    if (cellRead_) return;
    cellRead_ = true;
    const std::string& n = object()->name;
    i = n[n.size() - 2] - '0' - 1;
    j = n[n.size() - 1] - '0' - 1;
    const Vec3 p = object()->localPosition();
    origin_ = Vec3(p.x - j * kStepX, p.y + i * kStepY, p.z);
}

void Level043Plane::start() { readCell(); }

Vec3 Level043Plane::cellPosition(int row, int col) const {
    return Vec3(origin_.x + col * kStepX, origin_.y - row * kStepY, origin_.z);
}

void Level043Plane::OnTouchDown() {
    if (isActive) {
        controller->moveObj(this);
        isActive = false;
    }
    invokeLater("setActive", 0.3f);
}

void Level043Plane::setActive() { isActive = true; }

// --- ButtonLevel043 ---

void ButtonLevel043::start() { desk = engine().find("desk"); }

void ButtonLevel043::OnTouchDown() {
    clickAudio->play();
    setTrigger(desk, "show");
    object()->setActive(false);
}

}  // namespace lk

using lk::ButtonLevel043;
using lk::Level043Controller;
using lk::Level043Plane;
LK_CLASS(Level043Controller, lk::Component);
LK_FIELDS(Level043Controller, errorAud, arrObj);
LK_REQUIRED(Level043Controller, errorAud);
// tile k of the board for k = 1 to 14, and the missing piece at 0
LK_REQUIRED_COUNT(Level043Controller, arrObj, 15);
LK_OPS(Level043Controller, reset, checkFinish, openDoor);
LK_CLASS(Level043Plane, lk::Component);
LK_FIELDS(Level043Plane, controller);
LK_REQUIRED(Level043Plane, controller);
LK_OPS(Level043Plane, OnTouchDown, setActive);
LK_CLASS(ButtonLevel043, lk::Component);
LK_FIELDS(ButtonLevel043, clickAudio);
LK_REQUIRED(ButtonLevel043, clickAudio);
LK_OPS(ButtonLevel043, OnTouchDown);
