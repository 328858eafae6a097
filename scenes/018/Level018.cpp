/*
 * Plays four in a row between the player and a simple computer opponent. A tap goes from
 * CounterLevel018 to the controller's showBlack, which places the counter, locks the board and
 * schedules ShowWhite a second later; ShowWhite answers and unlocks it. No separate board is
 * stored: a cell's state is whichever of its two counter objects is active, and the line and
 * full-board checks read that. A black line opens the exit, while a white line or a full board
 * leads to restartLevel, which hides, clears and shows the board on timers.
 */
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// Declared ahead because the controller and the cell refer to each other by pointer.
class CounterLevel018;

// Four in a row on a 4 x 4 board: the player's black counters against the computer's white.
// The computer blocks three black counters of a line and otherwise plays a random empty cell.
class Level018Controller : public Component {
public:
    std::vector<CounterLevel018*> arrCounter;  // 16 cells, index = 4 * row + column
    int curentCounter = 0;
    // Set when the player wins. ShowWhite is already scheduled by then, and this flag makes it
    // leave without answering or unlocking the board.
    bool finish = false;
    bool isHard = false;

    void start() override;
    void showBlack(CounterLevel018* cell);
    void ShowWhite();
    void showWhite(CounterLevel018* cell);
    void restartLevel();
    void clearBoard();
    void showBoard();

    bool holdsLine(bool black) const;
    bool isFull() const;

private:
    void setTouchable(bool on);
    void playPlace();
    void trigger(const char* name);
    // True from restartLevel until showBoard, so that ShowWhite does not schedule a second restart
    // on top of the first.
    bool restarting_ = false;
};

// One cell of the board.
class CounterLevel018 : public Component {
public:
    SceneObject* white = nullptr;
    SceneObject* black = nullptr;
    // Looked up among the parents in start; without a controller a tap does nothing.
    Level018Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    bool isEmpty() const;
    bool isBlack() const;
    bool isWhite() const;
};

namespace {

// Four rows, four columns and two diagonals. With index = 4 * row + column, a column steps by 4
// and the diagonals by 5 and by 3.
const int kLines[10][4] = {
    {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15},
    {0, 4, 8, 12}, {1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15},
    {0, 5, 10, 15}, {3, 6, 9, 12},
};

// Blocking rules in the order they are tried: three black cells, the target, hard-only.
struct Rule { int a, b, c, target; bool hard; };
// Each of the ten lines appears four times, once with each of its cells as the target. Eleven
// entries are hard-only and mark the gaps an easy game leaves open: with black on 0, 2 and 3, cell
// 1 is blocked only when isHard is set.
const Rule kRules[40] = {
    {0, 1, 2, 3, false},   {3, 1, 2, 0, false},   {2, 3, 0, 1, true},    {0, 1, 3, 2, false},
    {4, 5, 6, 7, false},   {7, 5, 6, 4, true},    {6, 7, 4, 5, false},   {4, 5, 7, 6, true},
    {8, 9, 10, 11, false}, {11, 9, 10, 8, true},  {10, 11, 8, 9, false}, {8, 9, 11, 10, false},
    {12, 13, 14, 15, false}, {15, 13, 14, 12, false}, {14, 15, 12, 13, true}, {12, 13, 15, 14, false},
    {0, 4, 8, 12, false},  {12, 4, 8, 0, false},  {0, 12, 8, 4, true},   {0, 12, 4, 8, false},
    {1, 5, 9, 13, false},  {13, 5, 9, 1, false},  {1, 13, 9, 5, true},   {1, 13, 5, 9, false},
    {2, 6, 10, 14, false}, {14, 6, 10, 2, false}, {2, 14, 10, 6, true},  {2, 14, 6, 10, false},
    {3, 7, 11, 15, false}, {15, 7, 11, 3, false}, {3, 15, 11, 7, true},  {3, 15, 7, 11, false},
    {0, 5, 10, 15, false}, {15, 5, 10, 0, false}, {15, 0, 10, 5, true},  {15, 0, 5, 10, false},
    {3, 6, 9, 12, false},  {12, 6, 9, 3, false},  {12, 3, 9, 6, true},   {12, 3, 6, 9, false},
};

}  // namespace

// --- Level018Controller ---

void Level018Controller::start() {
    finish = false;
    trigger("show");
}

void Level018Controller::trigger(const char* name) {
    if (auto* a = object()->get<Animator>()) a->setTrigger(name);
}

void Level018Controller::playPlace() {
    level::play(object());
}

void Level018Controller::setTouchable(bool on) {
    for (CounterLevel018* cell : arrCounter)
        if (auto* c = cell->object()->get<Collider2D>()) c->setEnabled(on);
}

bool Level018Controller::holdsLine(bool black) const {
    for (auto& line : kLines) {
        bool all = true;
        for (int i : line) {
            // Reads cells by fixed index, so arrCounter needs all 16 entries in board order.
            const CounterLevel018* c = arrCounter[i];
            all = all && (black ? c->isBlack() : c->isWhite());
        }
        if (all) return true;
    }
    return false;
}

bool Level018Controller::isFull() const {
    for (const CounterLevel018* c : arrCounter)
        if (c->isEmpty()) return false;
    return true;
}

void Level018Controller::showBlack(CounterLevel018* cell) {
    if (cell->isEmpty()) {
        cell->black->setActive(true);
        playPlace();
        // Locks every cell until the computer has moved; otherwise the player could place several
        // counters during the one-second wait.
        setTouchable(false);
        invokeLater("ShowWhite", 1.0f);
    }
    // These checks also run after a tap on a taken cell, which places nothing. On a full board
    // such a tap therefore leads to the restart.
    if (holdsLine(true)) {
        finish = true;
        trigger("hide");
        level::openExit(0.5f);
    } else if (isFull()) {
        restartLevel();
    }
}

void Level018Controller::ShowWhite() {
    if (finish) return;
    auto& c = arrCounter;
    for (const Rule& r : kRules) {
        if (r.hard && !isHard) continue;
        // The first matching rule wins and ends the move, so of two open threats only the one
        // listed earlier is blocked.
        if (c[r.a]->isBlack() && c[r.b]->isBlack() && c[r.c]->isBlack() && c[r.target]->isEmpty()) {
            showWhite(c[r.target]);
            setTouchable(true);
            return;
        }
    }
    // A full board has nowhere to go (the player filled the last cell and the board is about
    // to be cleared): drawing for an empty cell would never end.
    if (isFull()) {
        setTouchable(true);
        return;
    }
    // At least one cell is empty here, so the loop can finish. A taken cell passes the draw on to
    // its right-hand index: if 6 is taken and 7 is empty, 7 is used. Index 15 has no successor and
    // is drawn again.
    for (;;) {
        curentCounter = engine().random().range(0, 16);
        if (c[curentCounter]->isEmpty()) {
            showWhite(c[curentCounter]);
            break;
        }
        if (curentCounter < 15 && c[curentCounter + 1]->isEmpty()) {
            showWhite(c[curentCounter + 1]);
            break;
        }
    }
    setTouchable(true);
    // showWhite has already restarted the game if this move completed a white line, and
    // restarting_ shows that. What remains to be caught is a board filled without one.
    if (!restarting_ && (holdsLine(false) || isFull())) restartLevel();
}

void Level018Controller::showWhite(CounterLevel018* cell) {
    if (!cell->isEmpty()) return;
    cell->white->setActive(true);
    playPlace();
    if (holdsLine(false)) restartLevel();
}

void Level018Controller::restartLevel() {
    if (SceneObject* items = engine().find("Items"))
        level::play(items);
    trigger("hide");
    restarting_ = true;
    // Clearing falls halfway between the hide trigger now and the show trigger at 2 s. The methods
    // are named by strings, so renaming them means changing these calls too.
    invokeLater("clearBoard", 1.0f);
    invokeLater("showBoard", 2.0f);
}

void Level018Controller::clearBoard() {
    for (CounterLevel018* c : arrCounter) {
        c->white->setActive(false);
        c->black->setActive(false);
    }
}

void Level018Controller::showBoard() {
    restarting_ = false;
    trigger("show");
}

// --- CounterLevel018 ---

void CounterLevel018::start() { controller = object()->getInParent<Level018Controller>(); }

// Both counters are read without a null check, which is why white and black are listed as required
// below.
bool CounterLevel018::isEmpty() const { return !white->activeSelf() && !black->activeSelf(); }
bool CounterLevel018::isBlack() const { return black->activeSelf(); }
bool CounterLevel018::isWhite() const { return white->activeSelf(); }

void CounterLevel018::OnTouchDown() {
    if (controller) controller->showBlack(this);
}

}  // namespace lk

using lk::CounterLevel018;
using lk::Level018Controller;
LK_CLASS(Level018Controller, lk::Component);
LK_FIELDS(Level018Controller, arrCounter, isHard);
// the board's cells, each a counter: the rules index them 0 to 15
LK_REQUIRED_COUNT(Level018Controller, arrCounter, 16);
LK_OPS(Level018Controller, ShowWhite, restartLevel, clearBoard, showBoard);
LK_CLASS(CounterLevel018, lk::Component);
LK_FIELDS(CounterLevel018, white, black);
LK_REQUIRED(CounterLevel018, white, black);
LK_OPS(CounterLevel018, OnTouchDown);
