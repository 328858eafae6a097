#include "engine/platform/System.h"
#include <cctype>
#include <cstdlib>
#ifndef __EMSCRIPTEN__
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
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

bool openInBrowser(const std::string& url, int) { return browser::openLink(url); }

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


namespace {

// What the launcher child tells the game through its pipe.
struct OpenerReport {
    enum Kind : int { ExecFailed, ForkFailed, Exited, Killed, StillRunning } kind;
    int value;  // errno, exit status or signal
};

void report(int fd, OpenerReport::Kind kind, int value) {
    OpenerReport r{kind, value};
    ssize_t n;
    do n = write(fd, &r, sizeof r); while (n < 0 && errno == EINTR);
}

}  // namespace

bool openInBrowser(const std::string& url, int settleMs) {
    if (!isWebLink(url)) {
        log::warn("not opening '" + url + "': only http and https links are opened");
        return false;
    }
    // Everything the children need is prepared before fork: after it only async-signal-safe
    // calls are made (the game has other threads).
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    // The pipe closes itself in the opener when exec succeeds, so the only reports are the
    // launcher's own: an exec that failed, or how the opener ended.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        log::warn(std::string("cannot start the browser: ") + std::strerror(errno));
        return false;
    }
    const int steps = std::max(settleMs, 0) / 10;
    pid_t pid = fork();
    if (pid < 0) {
        int err = errno;
        close(fds[0]);
        close(fds[1]);
        log::warn(std::string("cannot start the browser: ") + std::strerror(err));
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // Double fork so the opener is never left as our zombie.
        pid_t g = fork();
        if (g == 0) {
            execvp(argv[0], argv);
            report(fds[1], OpenerReport::ExecFailed, errno);
            _exit(127);
        }
        if (g < 0) {
            report(fds[1], OpenerReport::ForkFailed, errno);
            _exit(1);
        }
        // An opener that fails (no browser, no handler for the link) says so at once; one
        // still running after a moment has started the browser, which it may wait for.
        for (int i = 0; i <= steps; ++i) {
            int status = 0;
            pid_t r;
            do r = waitpid(g, &status, WNOHANG); while (r < 0 && errno == EINTR);
            if (r == g) {
                if (WIFEXITED(status)) report(fds[1], OpenerReport::Exited, WEXITSTATUS(status));
                else report(fds[1], OpenerReport::Killed, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
                _exit(0);
            }
            if (i < steps) {
                timespec tick{0, 10 * 1000 * 1000};
                nanosleep(&tick, nullptr);
            }
        }
        report(fds[1], OpenerReport::StillRunning, 0);
        _exit(0);
    }
    close(fds[1]);
    // The first report decides (an exec failure is followed by the opener's exit 127).
    OpenerReport r{OpenerReport::ForkFailed, 0};
    size_t got = 0;
    while (got < sizeof r) {
        ssize_t n = read(fds[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (size_t)n;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    std::string why;
    if (got < sizeof r) why = "the launcher ended without a word";
    else switch (r.kind) {
        case OpenerReport::ExecFailed: why = prog + ": " + std::strerror(r.value); break;
        case OpenerReport::ForkFailed: why = std::string("fork: ") + std::strerror(r.value); break;
        case OpenerReport::Exited:
            if (r.value != 0) why = prog + " failed (exit status " + std::to_string(r.value) + ")";
            break;
        case OpenerReport::Killed: why = prog + " was killed by signal " + std::to_string(r.value); break;
        case OpenerReport::StillRunning: break;
        default: why = "the launcher's report made no sense";
    }
    if (!why.empty()) {
        log::warn("cannot open " + url + " in the browser: " + why);
        return false;
    }
    log::info("opened " + url);
    return true;
}

#endif

}  // namespace lk::platform
