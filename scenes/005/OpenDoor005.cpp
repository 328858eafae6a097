#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The hidden spot: the first touch shows it and opens the door.
class OpenDoor005 : public Component {
public:
    void OnTouchDown();
};

void OpenDoor005::OnTouchDown() {
    level::openExit(0.5f);
    level::play(object());
    object()->get<Sprite>()->setDrawn(true);
    // Once found it stays found: later touches pass through.
    object()->get<BoxCollider2D>()->setEnabled(false);
}

}  // namespace lk

using lk::OpenDoor005;
LK_CLASS(OpenDoor005, lk::Component);
LK_OPS(OpenDoor005, OnTouchDown);
