#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class PawnLevel063;

// Seven stones across the stream: three pawns on the left want to cross to the right, three on
// the right to the left. A pawn only goes forward: a step onto a free stone, or a jump over one
// pawn onto the free stone behind it.
class Level063Controller : public Component {
public:
    std::vector<SceneObject*> arrCell;
    std::vector<SceneObject*> arrPawn;
    std::vector<int> arrPown{1, 1, 1, 0, 2, 2, 2};
    Vec3 targetPosition{0, 0, 0};
    SceneObject* currentGameObj = nullptr;

    void goPown(PawnLevel063* pawn);
    void goToPosition();
    void checkFinish();
};

// One pawn; a tap asks the board to move it.
class PawnLevel063 : public Component {
public:
    int pownTipe = 1;
    int currentPos = 0;
    Vec3 startPos{0, 0, 0};
    Level063Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
};

// --- Level063Controller ---

void Level063Controller::goPown(PawnLevel063* pawn) {
    if (!arrPawn.empty()) level::play(arrPawn[0]);
    const int p = pawn->currentPos;
    if (p < 0 || p > 6) return;
    int d = 0;
    if (pawn->pownTipe == 1) {
        if (p <= 5) {
            if (arrPown[p + 1] == 0) d = 1;
            else if (p < 5 && arrPown[p + 2] == 0) d = 2;
        }
    } else if (pawn->pownTipe == 2) {
        if (p > 0) {
            if (arrPown[p - 1] == 0) d = -1;
            else if (p >= 2 && arrPown[p - 2] == 0) d = -2;
        }
    }
    if (d != 0) {
        // A pawn still in the air from the last tap lands first: the landing belongs to that pawn,
        // and the new move would otherwise leave it hanging over its stone.
        if (isInvoking("goToPosition")) {
            cancelInvoke("goToPosition");
            goToPosition();
        }
        SceneObject* o = pawn->object();
        arrPown[p] = 0;
        arrPown[p + d] = pawn->pownTipe;
        pawn->currentPos += d;
        Vec3 pos = o->position();
        pos.z -= 1;  // in front of the others while it hops
        o->setPosition(pos);
        const Vec3 cell = arrCell[p + d]->position();
        targetPosition = Vec3(cell.x, pawn->startPos.y, pawn->startPos.z);
        currentGameObj = o;
        const float lean = pawn->pownTipe == 1 ? 0.2f : -0.2f;
        Tween::moveLocal(o, Vec3(pos.x + lean, pos.y + 1, pos.z), 0.2f);
        if (pawn->pownTipe == 1) Tween::rotateLocal(o, Vec3(0, 0, 20), 0.2f);
        invokeLater("goToPosition", 0.2f);
    }
    invokeLater("checkFinish", 1.0f);
}

void Level063Controller::goToPosition() {
    if (!currentGameObj) return;
    Tween::moveLocal(currentGameObj, targetPosition, 0.2f);
    Tween::rotateLocal(currentGameObj, Vec3(0, 0, 0), 0.2f);
    level::play(object());
}

void Level063Controller::checkFinish() {
    for (int i = 0; i < 3; ++i)
        if (arrPawn[i]->position().x <= 0.2f) return;
    for (int i = 3; i < 6; ++i)
        if (arrPawn[i]->position().x >= -0.2f) return;
    level::openExit();
}

// --- PawnLevel063 ---

void PawnLevel063::start() {
    startPos = object()->position();
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level063Controller>();
}

void PawnLevel063::OnTouchDown() {
    if (controller) controller->goPown(this);
}

}  // namespace lk

using lk::Level063Controller;
using lk::PawnLevel063;
LK_CLASS(Level063Controller, lk::Component);
LK_FIELDS(Level063Controller, arrCell, arrPawn);
LK_REQUIRED_COUNT(Level063Controller, arrCell, 7);
LK_REQUIRED_COUNT(Level063Controller, arrPawn, 6);
LK_OPS(Level063Controller, goToPosition, checkFinish);
LK_CLASS(PawnLevel063, lk::Component);
LK_FIELDS(PawnLevel063, pownTipe, currentPos);
LK_OPS(PawnLevel063, OnTouchDown);
