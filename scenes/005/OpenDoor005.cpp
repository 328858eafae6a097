#include "scenes/005/OpenDoor005.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

void OpenDoor005::OnTouchDown() {
    engine().find("Exit")->get<Exit>()->openDelayed_05();
    if (auto* a = object()->get<AudioSource>()) a->play();
    object()->get<Sprite>()->setDrawn(true);
    // Once found it stays found: later touches pass through.
    object()->get<BoxCollider2D>()->setEnabled(false);
}

}  // namespace lk

using lk::OpenDoor005;
LK_CLASS(OpenDoor005, lk::Component);
LK_OPS(OpenDoor005, OnTouchDown);
