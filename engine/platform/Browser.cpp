/*
 * Connects the game to the web page it runs in, and is compiled only under Emscripten. Small
 * JavaScript functions do the page's side, such as storing saves, opening links and reading
 * motion, and the C++ functions wrap them in ordinary types. State is shared through fields on
 * Module, and hooks the page has not set are skipped.
 */
#include "engine/platform/Browser.h"
#ifdef __EMSCRIPTEN__
#include <cstdlib>
#include <emscripten.h>
#include "engine/core/Log.h"
#include "engine/core/System.h"

namespace lk::platform::browser {

namespace {

// The page's script (web/page.js) keeps the state these read; Module is the game's module.
EM_JS(void, jsPersistSaves, (), {
    if (Module.lkSaving) { Module.lkSaveAgain = true; return; }
    Module.lkSaving = true;
    var done = function(err) {
        if (err) console.error("latchkey: progress not stored in the browser: " + err);
        // Requests made during a sync collapse into one more run, which picks up files written
        // after the first began; lkSaving stays set until then.
        if (Module.lkSaveAgain) { Module.lkSaveAgain = false; FS.syncfs(false, done); return; }
        Module.lkSaving = false;
        Module.lkSaves = (Module.lkSaves || 0) + 1;
    };
    FS.syncfs(false, done);
});

EM_JS(int, jsOpenLink, (const char* text), {
    var url = UTF8ToString(text);
    var parsed;
    try { parsed = new URL(url); } catch (e) { return 0; }
    if (parsed.protocol !== "http:" && parsed.protocol !== "https:") return 0;
    var tab = window.open(parsed.href, "_blank", "noopener,noreferrer");
    if (!tab && Module.lkShowLink) Module.lkShowLink(parsed.href);
    return 1;
});

EM_JS(int, jsMotion, (float* out), {
    var m = Module.lkMotion;
    if (!m) return 0;
    HEAPF32[out >> 2] = m[0];
    HEAPF32[(out >> 2) + 1] = m[1];
    HEAPF32[(out >> 2) + 2] = m[2];
    return 1;
});

// The buffer has room for the text and its ending zero and belongs to the caller; language copies
// it and then frees it.
EM_JS(char*, jsLanguage, (), {
    var l = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var n = lengthBytesUTF8(l) + 1;
    var p = _malloc(n);
    stringToUTF8(l, p, n);
    return p;
});

EM_JS(void, jsFirstFrame, (), { if (Module.lkFirstFrame) Module.lkFirstFrame(); });
EM_JS(void, jsEnded, (), { if (Module.lkEnded) Module.lkEnded(); });

}  // namespace

void persistSaves() { jsPersistSaves(); }

bool openLink(const std::string& url) {
    if (!isWebLink(url) || !jsOpenLink(url.c_str())) {
        log::warn("not opening '" + url + "': only http and https links are opened");
        return false;
    }
    log::info("opened " + url);
    return true;
}

std::optional<Vec3> motion() {
    float a[3];
    if (!jsMotion(a)) return std::nullopt;
    return Vec3(a[0], a[1], a[2]);
}

std::string language() {
    char* p = jsLanguage();
    std::string l = p ? p : "";
    std::free(p);
    return l;
}

void firstFrame() { jsFirstFrame(); }
void ended() { jsEnded(); }

}  // namespace lk::platform::browser
#endif
