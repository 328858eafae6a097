/*
 * Offers level key formatting, child lookup and hit tests through an object created on demand.
 * That object is not made persistent, so Instance() builds another once the old one is destroyed.
 */
#include "scripts/managers/ExtraManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"

namespace lk {

ExtraManager* ExtraManager::Instance() {
    if (!instance || instance->destroyed()) {
        SceneObject* o = engine().createObject("ExtraManager");
        instance = o->add<ExtraManager>();
    }
    return instance;
}

bool ExtraManager::isDesktop() { return !engine().devicePath; }

std::string ExtraManager::getLevelId(int levelId) const {
    std::string s = std::to_string(levelId);
    // 7 becomes "007" and 64 becomes "064"; from 100 on the number is left as it is.
    if (levelId < 10) return "00" + s;
    if (levelId < 100) return "0" + s;
    return s;
}

std::vector<SceneObject*> ExtraManager::getChildren(const SceneObject* parent) const {
    if (!parent) return {};
    return parent->children();
}

SceneObject* ExtraManager::hit(Vec2 pos, bool isScreenPos) const {
    // The physics test takes screen coordinates, so a world position goes through the main camera
    // first, at depth 0.
    Vec2 screen = isScreenPos ? pos : Camera::main()->worldToScreen(Vec3(pos, 0));
    Collider2D* c = Physics2D::hitScreen(screen);
    return c ? c->object() : nullptr;
}

SceneObject* ExtraManager::hitThroughObject(Vec2 pos, SceneObject* throughObject, bool isScreenPos) const {
    Collider2D* own = throughObject ? throughObject->get<Collider2D>() : nullptr;
    // With no object or no collider there is nothing to ignore, so this is a plain hit test.
    if (!own) return hit(pos, isScreenPos);
    // The earlier state is kept because the collider may already have been disabled and must then
    // stay so.
    bool was = own->enabled();
    own->setEnabled(false);
    SceneObject* found = hit(pos, isScreenPos);
    own->setEnabled(was);
    return found;
}

void ExtraManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lk

using lk::ExtraManager;
LK_CLASS(ExtraManager, lk::Component);
