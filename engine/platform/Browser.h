#pragma once
// What the page around the web build provides (index.html and its script): the save folder
// kept in IndexedDB, links in a new tab, the device's motion, the page's language, and the
// loading screen. Only the browser build has these.
#ifdef __EMSCRIPTEN__
#include <optional>
#include <string>
#include "engine/core/Types.h"

namespace lk::platform::browser {

// Copies the save folder to IndexedDB. Asynchronous; a request while one is under way is done
// again when it ends, so the last state always lands.
void persistSaves();
// Opens an http or https link in a new tab without a way back to this page; when the browser
// blocks the tab, the page shows the link for the player to tap. False for any other link.
bool openLink(const std::string& url);
// The latest acceleration the device reported, in g on the phone's axes (lying flat, face up:
// 0, 0, -1); none before the first report or where the browser gives none.
std::optional<Vec3> motion();
// The page's language ("ru-RU"), "" when unknown.
std::string language();
// The first frame is drawn: the page takes the loading bar away.
void firstFrame();
// The game asked to quit: the page says so (a tab is not ours to close).
void ended();

}  // namespace lk::platform::browser
#endif
