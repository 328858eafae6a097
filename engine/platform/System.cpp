#include "engine/platform/System.h"
#include <cctype>
#include <cstdlib>
#ifndef __EMSCRIPTEN__
#include <sys/wait.h>
#include <unistd.h>
#endif
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

namespace lk::platform {

#ifdef __EMSCRIPTEN__

std::string systemLanguage() {
    std::string lang = languageFromLocale(browser::language());
    return lang.empty() ? "English" : lang;
}

bool openInBrowser(const std::string& url) { return browser::openLink(url); }

#else

std::string systemLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v) continue;
        std::string lang = languageFromLocale(v);
        if (!lang.empty()) return lang;
    }
    return "English";
}


bool openInBrowser(const std::string& url) {
    if (!isWebLink(url)) {
        log::warn("not opening '" + url + "': only http and https links are opened");
        return false;
    }
    // Everything the child needs is prepared before fork.
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = fork();
    if (pid < 0) {
        log::warn("cannot start the browser: fork failed");
        return false;
    }
    if (pid == 0) {
        // Double fork so the browser launcher is never left as our zombie.
        pid_t g = fork();
        if (g == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(g < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log::warn("cannot start the browser for " + url);
        return false;
    }
    log::info("opened " + url);
    return true;
}

#endif

}  // namespace lk::platform
