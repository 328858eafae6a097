#pragma once
// Small things the menus ask of the running application.
#include <string>

namespace lk {
// Quit the game (the platform's quit, or the end of a headless run).
void quitApplication();
// Open a web address in the system browser; only http and https addresses are opened.
bool openUrl(const std::string& url);
}  // namespace lk
