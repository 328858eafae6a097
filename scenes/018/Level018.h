#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class CounterLevel018;

// Four in a row on a 4 x 4 board: the player's black counters against the computer's white.
// The computer blocks three black counters of a line and otherwise plays a random empty cell.
class Level018Controller : public Component {
public:
    std::vector<SceneObject*> arrCounter;  // 16 cells, index = 4 * row + column
    int curentCounter = 0;
    std::vector<CounterLevel018*> arrCounterComponent;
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
    bool restarting_ = false;
};

// One cell of the board.
class CounterLevel018 : public Component {
public:
    SceneObject* white = nullptr;
    SceneObject* black = nullptr;
    Level018Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    bool isEmpty() const;
    bool isBlack() const;
    bool isWhite() const;
};

}  // namespace lk
