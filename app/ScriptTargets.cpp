/*
 * Turns the object text of a script command into one scene object, and an object into a point on
 * the screen. resolveObject collects matches through candidatesOf and accepts exactly one;
 * otherwise it returns null and an error that helps to correct the script. screenPointOf tries
 * widget, collider, sprite and plain position in that order, projecting all but the widget through
 * the main camera.
 */
#include "app/ScriptRunner.h"
#include <algorithm>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/physics/Physics2D.h"
#if __has_include("engine/ui/Ui.h")
#include "engine/ui/Ui.h"
#define LK_SCRIPT_HAVE_UI 1
#endif

// Where a script's action lands: the object it names, and that object's point on the screen.

namespace lk {

namespace script {

namespace {

std::vector<SceneObject*> candidatesOf(const std::string& wanted, bool activeOnly, std::string& error) {
    Engine& e = engine();
    std::vector<SceneObject*> out;
    auto ok = [&](SceneObject* o) { return !o->destroyed() && (!activeOnly || o->activeInHierarchy()); };
    // Reads the first character unchecked, so wanted must not be empty; resolveObject makes sure
    // of that.
    if (wanted[0] == '@') {
        std::string cls = wanted.substr(1);
        if (!Registry::get().find(cls)) { error = "no component class named '" + cls + "'"; return out; }
        for (auto* o : e.allObjects()) {
            if (!ok(o)) continue;
            // Stops at the first matching component, so an object carrying two of them is still
            // one candidate.
            for (auto& c : o->components())
                if (!c->destroyed() && c->cls() && c->cls()->isA(cls)) { out.push_back(o); break; }
        }
        return out;
    }
    // "door/handle/knob" splits into "door" and "handle/knob"; without a slash the whole text is
    // the name. The first part may name an object at any depth.
    size_t slash = wanted.find('/');
    std::string first = wanted.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : wanted.substr(slash + 1);
    for (auto* o : e.allObjects()) {
        if (o->name != first || !ok(o)) continue;
        SceneObject* r = rest.empty() ? o : o->findChild(rest);
        // The child is tested itself, since an active parent can have an inactive child.
        if (r && ok(r) && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
}

}  // namespace

SceneObject* resolveObject(const std::string& wanted, bool activeOnly, std::string& error) {
    error.clear();
    if (wanted.empty()) { error = "empty object name"; return nullptr; }
    if (!engine().scene()) { error = "no scene is loaded (start the script with 'scene NAME')"; return nullptr; }
    auto c = candidatesOf(wanted, activeOnly, error);
    // Only an unknown class name sets the error; an empty list without one is explained below.
    if (!error.empty()) return nullptr;
    if (c.size() == 1) return c[0];
    if (c.empty()) {
        std::string what = wanted[0] == '@' ? "no " + std::string(activeOnly ? "active " : "") + "object carries " + wanted.substr(1)
                                          : "no " + std::string(activeOnly ? "active " : "") + "object '" + wanted + "'";
        // an inactive match explains most of these mistakes
        if (activeOnly) {
            std::string dummy;
            auto all = candidatesOf(wanted, false, dummy);
            if (!all.empty()) what += " (" + all[0]->path() + " exists but is inactive)";
        }
        error = what;
        return nullptr;
    }
    std::string names;
    for (size_t i = 0; i < c.size() && i < 8; ++i) names += (i ? ", " : "") + c[i]->path();
    if (c.size() > 8) names += ", ...";
    error = std::to_string(c.size()) + " objects match '" + wanted + "': " + names;
    return nullptr;
}

Vec2 screenPointOf(SceneObject* o) {
#ifdef LK_SCRIPT_HAVE_UI
    if (ui::canvasOf(o)) return ui::screenPointOf(o);  // a widget: the centre of its rect
#endif
    Vec3 w = o->position();
    bool found = false;
    if (auto* col = o->get<Collider2D>()) {
        Vec2 c = col->bounds().center();
        // Collider bounds are two-dimensional, so the object's own z is kept for the projection.
        w = Vec3(c.x, c.y, w.z);
        found = true;
    }
    if (!found)
        if (auto* s = o->get<Sprite>()) {
            Vec2 mn, mx;
            s->worldBounds(mn, mx);
            w = Vec3((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f, w.z);
        }
    return Camera::main()->worldToScreen(w);
}

}  // namespace script

}  // namespace lk
