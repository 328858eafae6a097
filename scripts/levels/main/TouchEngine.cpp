#include "scripts/levels/main/TouchEngine.h"
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "scripts/managers/ExtraManager.h"
#include "scripts/menu/game_menu/GameMenu.h"

namespace lk {

namespace {

SceneObject* hitAt(Vec2 screenPos) { return ExtraManager::Instance()->hit(screenPos); }

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "OnTouchDown";
        case TouchPhase::Moved: return "OnTouchDrag";
        case TouchPhase::Stationary: return "OnTouch";
        case TouchPhase::Ended:
        case TouchPhase::Canceled: return "OnTouchUp";
    }
    return "OnTouch";
}

}  // namespace

void TouchEngine::onCreate() {
    isDesktop = ExtraManager::isDesktop();
    hits.clear();
}

void TouchEngine::onCopied() {
    hitObjectDesctop = 0;
    hits.clear();
}

void TouchEngine::update() {
    dropDeadCaptures();
    if (isDesktop) desktopInput();
    else deviceInput();
}

void TouchEngine::dropDeadCaptures() {
    Engine& e = engine();
    if (hitObjectDesctop && !e.alive(hitObjectDesctop)) hitObjectDesctop = 0;
    for (auto it = hits.begin(); it != hits.end();)
        it = e.alive(it->second) ? std::next(it) : hits.erase(it);
}

void TouchEngine::deviceInput() {
    // Copy: a handler may load a scene or remove this engine; the frame's touches stay valid.
    std::vector<Touch> touches = engine().input().touches();
    if (touches.empty()) return;
    // Under the open menu or hint panel a new touch reaches nothing of the level; a touch that
    // began on the level before keeps its object until it lifts, so no drag is left hanging.
    // Asked only for a new touch (or a forced message): it looks through the scene, and a held
    // drag must not pay for that every frame.
    int coveredMemo = -1;
    auto covered = [&] {
        if (coveredMemo < 0) coveredMemo = levelCovered() ? 1 : 0;
        return coveredMemo == 1;
    };
    for (const Touch& t : touches) {
        if (destroyed() || !object()->activeInHierarchy()) return;
        const std::string phase = phaseName(t.phase);
        const Vec2 pos = t.position;
        if (isForced && !covered())
            if (SceneObject* o = hitAt(pos)) o->send(phase + forcedTag, pos);
        if (t.phase == TouchPhase::Began) {
            if (SceneObject* o = covered() ? nullptr : hitAt(pos)) hits[t.fingerId] = o->id();
            else hits.erase(t.fingerId);  // a stale capture of a lost lift must not get this touch
        }
        auto it = hits.find(t.fingerId);
        if (it == hits.end()) continue;
        const ObjectId id = it->second;
        SceneObject* target = engine().object(id);
        if (!target) {  // removed by an earlier touch (or forced message) of this frame
            hits.erase(it);
            continue;
        }
        target->send(phase, pos);
        if (phase == "OnTouchUp") {
            if ((target = engine().object(id)) && hitAt(pos) == target) target->send("OnTouchClick", pos);
            hits.erase(t.fingerId);
        }
    }
}

void TouchEngine::desktopInput() {
    const Input& in = engine().input();
    std::string phase;
    if (in.mouseButtonDown(0)) phase = "OnTouchDown";
    else if (in.mouseButton(0)) phase = "OnTouchDrag";
    else if (in.mouseButtonUp(0)) phase = "OnTouchUp";
    else return;

    const Vec2 pos = in.mousePosition();
    // as on the device path, and asked only when it matters
    if (isForced && !levelCovered())
        if (SceneObject* o = hitAt(pos)) o->send(phase + forcedTag, pos);
    if (phase == "OnTouchDown") {
        SceneObject* hit = levelCovered() ? nullptr : hitAt(pos);
        hitObjectDesctop = hit ? hit->id() : 0;
    }
    if (!hitObjectDesctop) return;
    if (phase == "OnTouchDrag") {
        Vec2 d = pos - prevPosDesktop;
        if (d.x * d.x + d.y * d.y < 9.9999994e-11f) return;
    }
    prevPosDesktop = pos;
    const ObjectId id = hitObjectDesctop;
    SceneObject* target = engine().object(id);
    if (!target) {  // removed by this frame's forced message
        hitObjectDesctop = 0;
        return;
    }
    target->send(phase, pos);
    if (phase == "OnTouchUp") {
        if ((target = engine().object(id)) && hitAt(pos) == target) target->send("OnTouchClick", pos);
        hitObjectDesctop = 0;
    }
}

}  // namespace lk

using lk::TouchEngine;
LK_CLASS(TouchEngine, lk::Component);
LK_FIELDS(TouchEngine, isForced, forcedTag);
