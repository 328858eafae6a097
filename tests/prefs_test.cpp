/*
 * Exercises lk::Prefs, a store of int values kept as a JSON file, against real files in a
 * temporary directory made afresh for each test. Values go in through setInt, which marks the
 * store dirty, and reach the disk on flush; the tests then read the raw bytes or open a second
 * Prefs to see what a later run would find. Damaged input, paths that cannot be used and killed
 * writers are set up by hand on disk beforehand. The log capture is shared by the whole process,
 * so the fixture clears it before each test, and tests that loop over cases and count lines clear
 * it again for each case.
 */
#include "engine/prefs/Prefs.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened as well as for an empty one, so a missing
// file shows up as a failed comparison, not as an exception.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sorted because directory_iterator promises no order. Callers index the result: "prefs.json"
// sorts before "prefs.json.damaged-...", so the store comes first when both exist.
std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a process id that belongs to no running process. The child leaves through _exit, so it
// runs none of the test program's exit handlers, and waitpid reaps it, since a zombie would still
// hold the id.
pid_t deadPid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Puts an environment variable back on scope exit, also when an ASSERT returns early. The optional
// tells a variable that was unset from one that was empty. The name is kept as a pointer, so pass
// a literal or something that outlives the guard.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // A null value removes the variable, which is a different case from setting it to "".
    void set(const char* value) { value ? setenv(name_, value, 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "lk_prefs_XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer, and dir may be taken from tmpl only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.json";
        lk::log::setCapture(true);
        lk::log::clearCaptured();
    }
    void TearDown() override {
        lk::log::setCapture(false);
        // With an error_code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    const std::vector<std::string>& logLines() { return lk::log::captured(); }

    fs::path dir, file;
};

TEST_F(PrefsTest, RoundTripAcrossReopen) {
    // Covers both ends of the int range, characters that JSON must escape, a key outside ASCII and
    // the empty key. The same map is compared with the parsed file and with the reopened store.
    const std::map<std::string, int> expected = {
        {"level001.state", 2}, {"LastLevel", 132}, {"min", INT_MIN}, {"max", INT_MAX},
        {"neg", -5}, {"quote\"and\\slash", 1}, {"ключ", 3}, {"", 7}};
    {
        lk::Prefs p;
        ASSERT_TRUE(p.open(file.string()));
        EXPECT_EQ(p.path(), file.string());
        for (auto& [k, v] : expected) p.setInt(k, v);
        // Set and deleted before the flush, so the key must appear neither in the file nor after
        // reopening.
        p.setInt("gone", 9);
        p.deleteKey("gone");
        EXPECT_TRUE(p.dirty());
        ASSERT_TRUE(p.flush());
        EXPECT_FALSE(p.dirty());
    }
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"prefs.json"});  // no temporary left behind
    std::string text = readBytes(file);
    EXPECT_NE(text.find("\n  \"LastLevel\": 132"), std::string::npos) << text;  // readable by a person
    EXPECT_EQ(nlohmann::json::parse(text).get<decltype(expected)>(), expected);

    lk::Prefs again;
    ASSERT_TRUE(again.open(file.string()));
    EXPECT_EQ(again.all(), expected);
    EXPECT_FALSE(again.dirty());
    // The fallback differs from the stored value, so a lost key would give 1 and fail.
    EXPECT_EQ(again.getInt("min", 1), INT_MIN);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(PrefsTest, DefaultsAndDirtyTracking) {
    // Two levels of missing directories: open has to create both, and each must be accessible to
    // its owner alone (0700).
    fs::path nested = dir / "a" / "b" / "prefs.json";
    lk::Prefs p;
    ASSERT_TRUE(p.open(nested.string()));
    EXPECT_TRUE(p.all().empty());
    EXPECT_EQ(p.getInt("Sound", 1), 1);
    EXPECT_EQ(p.getInt("LastLevel"), 0);
    EXPECT_FALSE(p.hasKey("Sound"));
    for (auto sub : {dir / "a", dir / "a" / "b"}) {
        struct stat st {};
        ASSERT_EQ(stat(sub.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }

    p.deleteKey("absent");
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(p.flush());
    EXPECT_FALSE(fs::exists(nested));  // nothing changed, nothing written

    p.setInt("Sound", 0);
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(p.hasKey("Sound"));
    EXPECT_EQ(p.getInt("Sound", 1), 0);
    ASSERT_TRUE(p.flush());
    // Deleting the file makes a skipped write visible: had flush written anything, the file would
    // be back.
    fs::remove(nested);
    p.setInt("Sound", 0);  // same value: no write due
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(p.flush());
    EXPECT_FALSE(fs::exists(nested));
}

// The browser keeps files in memory and persists them when told that they changed.
TEST_F(PrefsTest, FileChangesCountWritesAndSettingAsideOnly) {
    lk::Prefs p;
    ASSERT_TRUE(p.open(file.string()));
    EXPECT_EQ(p.fileChanges(), 0u);
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.fileChanges(), 0u);  // nothing due, nothing written
    p.setInt("LastLevel", 4);
    ASSERT_TRUE(p.flush());
    EXPECT_EQ(p.fileChanges(), 1u);
    p.setInt("LastLevel", 4);  // same value
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.fileChanges(), 1u);
    p.setInt("Sound", 0);
    // A directory with something in it now holds the store's name, so the new contents cannot take
    // that place. "Sound" stays unsaved and the count stays at 1.
    fs::remove(file);
    fs::create_directories(file / "blocker");  // a failed write changed nothing on disk
    EXPECT_FALSE(p.flush());
    EXPECT_EQ(p.fileChanges(), 1u);
    fs::remove_all(file);

    writeBytes(file, "not json");
    lk::Prefs damaged;
    ASSERT_TRUE(damaged.open(file.string()));
    EXPECT_EQ(damaged.fileChanges(), 1u);  // the damaged file was renamed
    lk::Prefs clean;
    // The damaged file was already moved away by the open above; fs::remove on a missing path just
    // returns false.
    fs::remove(file);
    ASSERT_TRUE(clean.open(file.string()));
    EXPECT_EQ(clean.fileChanges(), 0u);
}

TEST_F(PrefsTest, MemoryStoreTouchesNoFile) {
    lk::Prefs p;
    p.openMemory();
    p.setInt("k", 4);
    EXPECT_EQ(p.getInt("k"), 4);
    EXPECT_TRUE(p.flush());
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(p.path().empty());
    EXPECT_TRUE(listDir(dir).empty());
}

TEST_F(PrefsTest, DefaultPathFollowsXdgThenHome) {
    // Both are guarded because the path depends on both: XDG_DATA_HOME counts only when it is
    // absolute, while a relative, empty or unset one leads to HOME.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/x", "/data/x/latchkey/prefs.json"},
        {"relative/dir", "/home/tester/.local/share/latchkey/prefs.json"},
        {"", "/home/tester/.local/share/latchkey/prefs.json"},
        {nullptr, "/home/tester/.local/share/latchkey/prefs.json"},
    };
    home.set("/home/tester");
    for (auto& c : cases) {
        xdg.set(c.xdg);
        EXPECT_EQ(lk::Prefs::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
    // Each case leaves no usable value, so the whole file is set aside. 2147483648 and -2147483649
    // lie one step outside the int range. The NUL cases give their length because a string built
    // from a bare literal would stop at the first NUL: 17 characters of JSON plus the NUL make 18.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "this is not json \x01\xff"},
        {"truncated", "{\n  \"LastLevel\": 12,\n  \"Sou"},
        {"array", "[1, 2, 3]"},
        {"string value", "{\"Sound\": \"1\"}"},
        {"float value", "{\"Sound\": 1.5}"},
        {"huge number", "{\"LastLevel\": 99999999999999999999999}"},
        {"beyond int", "{\"LastLevel\": 2147483648}"},
        {"below int", "{\"LastLevel\": -2147483649}"},
        {"bool value", "{\"Music\": true}"},
        {"empty file", ""},
        // the JSON reader would stop at the NUL and take the rest for the end of the text
        {"trailing NUL", std::string("{\"LastLevel\": 12}\0", 18)},
        {"NUL inside", std::string("{\"LastLevel\": 12}\0{\"Sound\": 0}", 31)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers from the previous case would upset the count of directory entries below.
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        lk::log::clearCaptured();
        writeBytes(file, c.bytes);

        lk::Prefs p;
        ASSERT_TRUE(p.open(file.string()));
        EXPECT_TRUE(p.all().empty());
        // The fallback 1 comes back even where the text held a readable 12, as in the truncated
        // and NUL cases: nothing is salvaged from a file that is not sound JSON.
        EXPECT_EQ(p.getInt("LastLevel", 1), 1);

        auto names = listDir(dir);
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 tests for a prefix only; the rest of the name varies from run to
        // run.
        EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u) << names[0];
        fs::path aside = dir / names[0];
        EXPECT_EQ(readBytes(aside), c.bytes);

        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(file.string()), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find(aside.string()), std::string::npos) << logLines()[0];

        // The game goes on and saves to a fresh file; the damaged copy stays as it was.
        p.setInt("LastLevel", 3);
        ASSERT_TRUE(p.flush());
        EXPECT_EQ(readBytes(aside), c.bytes);
        lk::Prefs again;
        ASSERT_TRUE(again.open(file.string()));
        EXPECT_EQ(again.getInt("LastLevel"), 3);
        // Still the one line from the first open: neither the flush nor the reopening adds any.
        EXPECT_EQ(logLines().size(), 1u);
    }
}

TEST_F(PrefsTest, SomeBadValuesCostOnlyTheirOwnKeys) {
    // Three good ints among a string, a float and INT_MAX + 1. Unlike the cases above, the file
    // parses as an object with usable values, so those are kept, the original is copied aside and
    // a repaired store is written during open.
    const std::string original =
        "{\"LastLevel\": 12, \"Sound\": \"1\", \"level001.state\": 2, \"Music\": 1.5,\n"
        " \"level002.state\": 2147483648, \"Vibration\": 0}";
    writeBytes(file, original);
    lk::Prefs p;
    ASSERT_TRUE(p.open(file.string()));
    const std::map<std::string, int> good = {{"LastLevel", 12}, {"level001.state", 2}, {"Vibration", 0}};
    EXPECT_EQ(p.all(), good);
    EXPECT_FALSE(p.dirty());  // already written back

    auto names = listDir(dir);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "prefs.json");
    ASSERT_EQ(names[1].rfind("prefs.json.damaged-", 0), 0u) << names[1];
    EXPECT_EQ(readBytes(dir / names[1]), original);
    EXPECT_EQ(nlohmann::json::parse(readBytes(file)).get<decltype(good)>(), good);

    ASSERT_EQ(logLines().size(), 1u);
    const std::string& line = logLines()[0];
    EXPECT_NE(line.find((dir / names[1]).string()), std::string::npos) << line;
    EXPECT_NE(line.find("\"Sound\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"Music\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"level002.state\""), std::string::npos) << line;

    // the next start finds a clean store and says nothing
    lk::Prefs again;
    ASSERT_TRUE(again.open(file.string()));
    EXPECT_EQ(again.all(), good);
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(PrefsTest, OnlyARegularFileIsReadOrReplaced) {
    // the old reader waited for ever on a FIFO: fail loudly instead of hanging the suite
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // A blocked open cannot be interrupted from the test thread, so a second thread ends the
    // process after 20 seconds. The predicate makes wait_for ignore spurious wake-ups and return
    // at once if done was set before the wait began.
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            std::fprintf(stderr, "Prefs::open blocked on a path that is not a regular file\n");
            std::abort();
        }
    });
    // make puts the obstacle at the store's path, and unchanged checks afterwards that it is still
    // there. They are std::function because the last case captures big.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<void(const fs::path&)> unchanged;
    };
    // The JSON text is 16 characters long, so padding it with kMaxBytes + 1 - 16 spaces gives
    // exactly one byte over the cap. Trailing spaces are valid JSON, which leaves the size as the
    // only reason to refuse it.
    const std::string big = "{\"LastLevel\": 3}" + std::string(lk::Prefs::kMaxBytes + 1 - 16, ' ');
    // The device case goes through a symlink, so the type that matters is the target's; /dev/zero
    // never reaches an end, and reading it whole would not finish. The link itself must survive
    // too.
    const Case cases[] = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         [](const fs::path& f) { EXPECT_TRUE(fs::is_fifo(f)); }},
        {"directory", [](const fs::path& f) { fs::create_directory(f); fs::create_directory(f / "inside"); },
         [](const fs::path& f) { EXPECT_TRUE(fs::is_directory(f / "inside")); }},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         [](const fs::path& f) { EXPECT_EQ(fs::read_symlink(f), "/dev/zero"); }},
        {"over 1 MB", [&](const fs::path& f) { writeBytes(f, big); },
         [&](const fs::path& f) { EXPECT_EQ(readBytes(f), big); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        lk::log::clearCaptured();
        c.make(file);
        lk::Prefs p;
        // Open answers false, yet the object stays usable: from here on it acts as a memory store,
        // which is why flush below succeeds.
        EXPECT_FALSE(p.open(file.string()));
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(file.string()), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find("memory"), std::string::npos) << logLines()[0];
        // the run goes on in memory and never touches the path
        p.setInt("LastLevel", 9);
        EXPECT_EQ(p.getInt("LastLevel"), 9);
        EXPECT_TRUE(p.flush());
        // One entry means no copy was set aside and no temporary was made next to the obstacle.
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"prefs.json"});
        c.unchanged(file);
    }
    {
        // Set under the mutex, so the change cannot slip between the watchdog's check of done and
        // its going to sleep.
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_one();
    watchdog.join();

    // exactly the cap is still a store
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    // Cutting big to kMaxBytes drops a single trailing space, so the JSON is whole and the cap
    // proves to be inclusive.
    writeBytes(file, big.substr(0, lk::Prefs::kMaxBytes));
    lk::Prefs p;
    ASSERT_TRUE(p.open(file.string()));
    EXPECT_EQ(p.getInt("LastLevel"), 3);
}

TEST_F(PrefsTest, SettingAsideNeverReplacesAnEarlierCopy) {
    // Occupy the names for this second and the next, as if earlier damage had been kept there.
    std::vector<std::pair<fs::path, std::string>> earlier;
    std::time_t now = std::time(nullptr);
    // Two seconds are covered because the clock may tick between this line and the open below. The
    // names collide only while this pattern, in local time, matches the one Prefs uses, so the two
    // have to change together.
    for (std::time_t t : {now, now + 1}) {
        char stamp[32];
        std::tm tm {};
        localtime_r(&t, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        earlier.emplace_back(dir / ("prefs.json.damaged-" + std::string(stamp)), "earlier " + std::string(stamp));
        writeBytes(earlier.back().first, earlier.back().second);
    }
    writeBytes(file, "{broken");
    lk::Prefs p;
    ASSERT_TRUE(p.open(file.string()));
    for (auto& [path, bytes] : earlier) EXPECT_EQ(readBytes(path), bytes);
    auto names = listDir(dir);
    // Two earlier copies and the new one, which had to find another name. The store itself is
    // absent, since nothing has been flushed.
    ASSERT_EQ(names.size(), 3u);
    int found = 0;
    for (auto& n : names)
        if (readBytes(dir / n) == "{broken") ++found;
    EXPECT_EQ(found, 1);
}

TEST_F(PrefsTest, FlushFailureKeepsDataAndLogsOnce) {
    lk::Prefs p;
    ASSERT_TRUE(p.open(file.string()));
    p.setInt("LastLevel", 5);
    fs::create_directories(file / "blocker");  // the store's name is taken by a directory
    EXPECT_FALSE(p.flush());
    EXPECT_TRUE(p.dirty());
    EXPECT_FALSE(p.flush());
    // A new value between two failures does not count as a new failure: still one log line.
    p.setInt("LastLevel", 6);
    EXPECT_FALSE(p.flush());
    ASSERT_EQ(logLines().size(), 1u);  // the same failure every frame is logged once
    EXPECT_NE(logLines()[0].find(file.string()), std::string::npos) << logLines()[0];
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"prefs.json"});  // no temporary left

    fs::remove_all(file);
    // Once the path is free, the same object recovers without reopening and writes the latest
    // value, 6, not the 5 of the first failed attempt.
    ASSERT_TRUE(p.flush());
    EXPECT_FALSE(p.dirty());
    lk::Prefs again;
    ASSERT_TRUE(again.open(file.string()));
    EXPECT_EQ(again.getInt("LastLevel"), 6);
}

TEST_F(PrefsTest, DirectoryRemovedWhileRunningIsMadeAgain) {
    fs::path nested = dir / "data" / "prefs.json";
    lk::Prefs p;
    ASSERT_TRUE(p.open(nested.string()));
    fs::remove_all(dir / "data");
    p.setInt("Music", 0);
    ASSERT_TRUE(p.flush());
    EXPECT_EQ(nlohmann::json::parse(readBytes(nested))["Music"], 0);
}

TEST_F(PrefsTest, OpenFailsWhenDirectoryCannotBeMade) {
    // A regular file stands where a directory is needed, so nothing can be created beneath it.
    writeBytes(dir / "plain", "a file, not a directory");
    fs::path bad = dir / "plain" / "sub" / "prefs.json";
    lk::Prefs p;
    EXPECT_FALSE(p.open(bad.string()));
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find((dir / "plain").string()), std::string::npos) << logLines()[0];
    // Still usable for this run, only in memory.
    p.setInt("Sound", 2);
    EXPECT_EQ(p.getInt("Sound"), 2);
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(readBytes(dir / "plain"), "a file, not a directory");
}

TEST_F(PrefsTest, TemporaryFilesAreNeverTakenForTheStore) {
    // The suffix of a temporary's name is its writer's process id, and that decides its fate: the
    // dead child's file goes, while the one bearing the id of this test's running parent stays.
    pid_t dead = deadPid();
    fs::path staleTmp = dir / ("prefs.json.tmp-" + std::to_string(dead));
    fs::path liveTmp = dir / ("prefs.json.tmp-" + std::to_string(getppid()));
    writeBytes(staleTmp, "{\"LastLevel\": 99}");
    writeBytes(liveTmp, "{\"LastLevel\": 98}");

    lk::Prefs p;
    ASSERT_TRUE(p.open(file.string()));  // no store yet: a temporary is not promoted
    EXPECT_TRUE(p.all().empty());
    EXPECT_FALSE(fs::exists(staleTmp));  // left by a killed writer: removed
    EXPECT_TRUE(fs::exists(liveTmp));    // its writer may still be at work
    EXPECT_FALSE(fs::exists(file));

    // The stale temporary returns, cut short this time, beside a real store: the value must be 4,
    // and the clean-up is not worth a log line.
    writeBytes(staleTmp, "{\"LastLevel\": 99");
    writeBytes(file, "{\"LastLevel\": 4}");
    lk::Prefs q;
    ASSERT_TRUE(q.open(file.string()));
    EXPECT_EQ(q.getInt("LastLevel"), 4);
    EXPECT_TRUE(logLines().empty());
}

// A writer killed at any moment leaves a complete state, and progress never goes back.
TEST_F(PrefsTest, KillMidWriteLeavesCompleteState) {
    std::random_device rd;
    unsigned seed = rd();
    // The seed appears in any failure message, so the same series of delays can be drawn again,
    // though the exact moment of each kill still depends on scheduling.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int lastN = 0, leftoverTemps = 0;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The writer's standard output becomes the pipe, and both original descriptors are
            // closed so that it holds no spare end after exec.
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(LK_PREFS_WRITER, LK_PREFS_WRITER, file.c_str(), static_cast<char*>(nullptr));
            // Reached only if exec fails; the pipe then closes with nothing written, and the
            // parent reports that the writer did not start.
            _exit(127);
        }
        // While the parent kept its own copy of the write end, a writer that died early would
        // produce no end of file and the poll would run its full 20 seconds.
        close(fds[1]);
        // Wait for its first write to be on disk, then kill it at a random later moment.
        pollfd pfd {fds[0], POLLIN, 0};
        char buf[16] = {};
        // poll also returns 1 when the other end hangs up, so only a read of at least one byte
        // proves that the writer reported.
        bool ready = poll(&pfd, 1, 20000) == 1 && read(fds[0], buf, sizeof buf) > 0;
        close(fds[0]);
        if (ready) usleep(useconds_t(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Reaping matters beyond tidiness: as a zombie the writer would still own its id, and the
        // temporary named after it could pass for one in use.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(ready) << "writer did not start, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself: " << status;

        // Read the file raw first: what any reader would see.
        nlohmann::json doc = nlohmann::json::parse(readBytes(file), nullptr, false);
        // Parsing with exceptions off gives a discarded value for broken text, which is not an
        // object, so a torn file fails here with its contents shown.
        ASSERT_TRUE(doc.is_object()) << readBytes(file);
        int n = doc.value("n", 0);
        // Every value derives from n, so a mix of two writes cannot pass. With n = 10, check is 70
        // and the fills run from 10 to 73. The fallback -1 makes a missing key fail as well.
        EXPECT_EQ(doc.value("check", -1), n * 7);
        for (int k = 0; k < 64; ++k) EXPECT_EQ(doc.value("fill" + std::to_string(k), -1), n + k);
        // Strictly greater, not equal: each writer has to pick up the stored n and get at least
        // one further write onto the disk before it reports.
        EXPECT_GT(n, lastN);
        lastN = n;

        fs::path tmp = dir / ("prefs.json.tmp-" + std::to_string(pid));
        for (auto& name : listDir(dir))
            EXPECT_TRUE(name == "prefs.json" || dir / name == tmp) << "unexpected file " << name;
        // A leftover shows that the kill came between creating the temporary and putting it in
        // place. It is counted and printed but not asserted, as timing alone decides it.
        if (fs::exists(tmp)) ++leftoverTemps;

        lk::Prefs p;
        ASSERT_TRUE(p.open(file.string()));
        EXPECT_EQ(p.getInt("n"), n);
        EXPECT_EQ(p.getInt("check"), n * 7);
        // The writer is dead and reaped by now, so this open must have removed its temporary.
        EXPECT_FALSE(fs::exists(tmp));
        EXPECT_TRUE(logLines().empty());
    }
    std::printf("kill test: final n = %d, %d of 20 kills landed mid-write\n", lastN, leftoverTemps);
}

}  // namespace
