#pragma once
// Operating-system services of the desktop build that need no SDL: the system language from
// the locale environment, and opening web links in the browser. The rules they follow (locale
// names, which links are web links) are the engine's, in engine/core/System.h.
#include <string>
#include "engine/core/System.h"

namespace lk::platform {

// The language from LANGUAGE, LC_ALL, LC_MESSAGES, LANG (first one set wins), else "English".
std::string systemLanguage();
// Starts the desktop's browser on the link (xdg-open from PATH, given the link as its one
// argument; no shell). Returns false, with a log line, for a refused link, an opener that
// cannot be run, or one that fails within settleMs; one still running by then has started
// the browser and counts as opened.
constexpr int kOpenerSettleMs = 1000;
bool openInBrowser(const std::string& url, int settleMs = kOpenerSettleMs);

}  // namespace lk::platform
