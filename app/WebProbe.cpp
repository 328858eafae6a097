// The browser test's questions to the running game, asked between frames: where an object is
// on the screen, and whether expectations written in the input-script language hold. The
// actions themselves are real touches on the page.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <string>
#include "app/ScriptRunner.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace {

std::string gAnswer;  // what the last call returns, kept until the next one

const char* answer(std::string s) {
    gAnswer = std::move(s);
    return gAnswer.c_str();
}

}  // namespace

extern "C" {

// "X Y", the logical screen point (480 x 800, origin bottom left) of a target as a script
// writes it (an object name or path, "@Class", or a world point "X Y"); "error: what" else.
EMSCRIPTEN_KEEPALIVE const char* lk_web_point(const char* target) {
    using namespace lk;
    auto parsed = script::parseScript(std::string("tap ") + target, "browser");
    if (!parsed.ok() || parsed.commands.size() != 1) return answer("error: not a target: " + std::string(target));
    const script::Target& t = parsed.commands[0].a;
    if (!engine().scene()) return answer("error: no scene is loaded");
    Vec2 p;
    if (t.isPoint) {
        p = Camera::main()->worldToScreen(Vec3(t.world.x, t.world.y, 0));
    } else {
        std::string err;
        SceneObject* o = script::resolveObject(t.object, true, err);
        if (!o) return answer("error: " + err);
        p = script::screenPointOf(o);
    }
    return answer(std::to_string(p.x) + " " + std::to_string(p.y));
}

// "" when every expectation ("expect ..." lines) holds now, else what failed.
EMSCRIPTEN_KEEPALIVE const char* lk_web_check(const char* lines) {
    using namespace lk::script;
    ParseResult parsed = parseScript(lines, "browser");
    if (!parsed.ok()) return answer(parsed.errors[0]);
    for (auto& c : parsed.commands)
        switch (c.op) {
        case Op::ExpectOpen: case Op::ExpectScene: case Op::ExpectActive: case Op::ExpectInactive:
        case Op::ExpectDrawn: case Op::ExpectHidden: case Op::ExpectPref: case Op::ExpectText: break;
        default: return answer("browser:" + std::to_string(c.line) + ": only expectations are checked here");
        }
    return answer(runScript(parsed.commands, "browser", true).message);
}

// "X Y" of the close button of a full-screen ad on the screen now, "" when none shows.
EMSCRIPTEN_KEEPALIVE const char* lk_web_ad() {
    const lk::FullscreenPlaceholder* ad = lk::AdNetwork::get().fullscreen();
    if (!ad) return answer("");
    const lk::AdRect& b = ad->closeButton;
    return answer(std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2));
}

// "X Y Z", the acceleration the game reads this frame (in g).
EMSCRIPTEN_KEEPALIVE const char* lk_web_acceleration() {
    lk::Vec3 a = lk::engine().input().acceleration();
    return answer(std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.z));
}

EMSCRIPTEN_KEEPALIVE const char* lk_web_scene() { return answer(lk::engine().activeSceneName()); }

}  // extern "C"
#endif
