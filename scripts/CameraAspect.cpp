/*
 * Sets the fixed ratio once, at start; a camera added later isn't touched here.
 */
#include "scripts/CameraAspect.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace lk {

void CameraAspect::start() {
    for (Camera* c : engine().findComponents<Camera>(true)) c->aspectRatio = aspect;
}

}  // namespace lk

using namespace lk;

LK_CLASS(CameraAspect, lk::Component);
