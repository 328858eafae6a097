#pragma once
#include <map>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Input.h"
#include "engine/core/Types.h"

namespace lk {

// The one input dispatcher of a level scene: finds the object under each new touch, captures
// it for that finger and sends it the touch messages (OnTouchDown / Drag / Up / Click).
class TouchEngine : public Component {
public:
    bool isForced = false;
    std::string forcedTag = "Forced";
    bool isDesktop = false;
    // Captures by id: a captured object may be removed while the finger is down.
    ObjectId hitObjectDesctop = 0;
    Vec2 prevPosDesktop{0, 0};
    std::map<int, ObjectId> hits;
    Touch prevTouch;

    void onCreate() override;
    void update() override;
    void onCopied() override;

private:
    void deviceInput();
    void desktopInput();
    // A captured object may have been removed since the last frame.
    void dropDeadCaptures();
};

}  // namespace lk
