// Opening a link in the desktop's browser: the opener on PATH is run with the link as its one
// argument, and what became of it (not found, failed, killed, still running) is the answer.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include "engine/core/Log.h"
#include "engine/platform/System.h"

namespace fs = std::filesystem;

namespace {

class OpenLink : public ::testing::Test {
protected:
    fs::path dir;
    std::string oldPath;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lk_open_link_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "bin");
        const char* p = std::getenv("PATH");
        oldPath = p ? p : "";
        // only the fake opener's folder: a real xdg-open must never start here
        setenv("PATH", (dir / "bin").c_str(), 1);
        lk::log::setQuiet(true);
        lk::log::setCapture(true);
        lk::log::clearCaptured();
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        lk::log::setCapture(false);
        lk::log::setQuiet(false);
        fs::remove_all(dir);
    }
    // A shell script standing in for xdg-open; it may write to $OUT.
    void opener(const std::string& body) {
        fs::path f = dir / "bin" / "xdg-open";
        std::ofstream(f) << "#!/bin/sh\nOUT='" << (dir / "out").string() << "'\n" << body << "\n";
        ::chmod(f.c_str(), 0755);
    }
    std::string out() {
        std::ifstream in(dir / "out");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string log() {
        std::string all;
        for (auto& l : lk::log::captured()) all += l + "\n";
        return all;
    }
};

TEST_F(OpenLink, TheAnswerIsWhatBecameOfTheOpener) {
    struct Case { const char* name; const char* body; bool opened; const char* logged; } cases[] = {
        {"exits 0", "exit 0", true, "opened https://example.com/p"},
        {"no browser (exit 3)", "exit 3", false, "xdg-open failed (exit status 3)"},
        {"exit 127 of its own", "exit 127", false, "exit status 127"},
        {"killed", "kill -KILL $$", false, "xdg-open was killed by signal 9"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        opener(c.body);
        lk::log::clearCaptured();
        EXPECT_EQ(lk::platform::openInBrowser("https://example.com/p"), c.opened);
        EXPECT_NE(log().find(c.logged), std::string::npos) << log();
    }
}

TEST_F(OpenLink, AMissingOpenerIsAFailure) {
    lk::log::clearCaptured();
    EXPECT_FALSE(lk::platform::openInBrowser("https://example.com/p"));
    EXPECT_NE(log().find("cannot open https://example.com/p in the browser: xdg-open: No such file or directory"),
              std::string::npos) << log();
}

TEST_F(OpenLink, AnOpenerThatCannotBeExecutedIsAFailure) {
    opener("exit 0");
    ::chmod((dir / "bin" / "xdg-open").c_str(), 0644);
    EXPECT_FALSE(lk::platform::openInBrowser("https://example.com/p"));
    EXPECT_NE(log().find("xdg-open: Permission denied"), std::string::npos) << log();
}

TEST_F(OpenLink, TheLinkIsTheOpenersOneArgumentAndNoShellReadsIt) {
    opener("printf '%s\\n' \"$#\" \"$1\" > \"$OUT\"");
    const std::string url = "https://example.com/a;touch${IFS}x$(touch${IFS}y)'`touch${IFS}z`&q=1|w";
    ASSERT_TRUE(lk::platform::openInBrowser(url));
    EXPECT_EQ(out(), "1\n" + url + "\n");
    for (const char* f : {"x", "y", "z"}) EXPECT_FALSE(fs::exists(f)) << f;
}

TEST_F(OpenLink, ARefusedLinkNeverRunsTheOpener) {
    opener("echo ran > \"$OUT\"");
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-https://example.com", "https://example.com/ --help"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(lk::platform::openInBrowser(bad));
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(OpenLink, AnOpenerStillRunningHasStartedTheBrowserAndIsNotWaitedFor) {
    // like xdg-open running a browser in the foreground: it writes its pid and stays
    opener("echo $$ > \"$OUT\"; exec /bin/sleep 30 < /dev/null > /dev/null 2>&1");
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(lk::platform::openInBrowser("https://example.com/p", 200));
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(s, 5.0);
    // the opener is no child of ours (nothing to reap, no zombie), and it is still there
    int status;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    int pid = std::atoi(out().c_str());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);
    ::kill(pid, SIGKILL);
}

}  // namespace
