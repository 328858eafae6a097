#include "engine/prefs/Prefs.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lk {
namespace {

std::string errnoText() { return std::strerror(errno); }

std::string dirOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkdir -p; only the directories made here get 0700, existing ones keep their mode.
bool makeDirs(const std::string& dir, std::string& error) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = dir + " is not a directory";
        return false;
    }
    if (errno != ENOENT) {
        error = "cannot use " + dir + ": " + errnoText();
        return false;
    }
    std::string parent = dirOf(dir);
    if (parent != dir && !makeDirs(parent, error)) return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + dir + ": " + errnoText();
        return false;
    }
    return true;
}

bool syncDir(const std::string& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + dir + ": " + errnoText();
        return false;
    }
    // Some file systems cannot sync a directory (EINVAL); the rename is all we can do there.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = "cannot sync " + dir + ": " + errnoText();
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

// A whole-file fault (not JSON, not an object, a NUL byte) sets `damage`; a value that is not an
// int costs only its own key, named in `bad`.
Prefs::Parsed Prefs::parse(const std::string& text) {
    Parsed r;
    if (int line = lineOfNul(text)) {
        r.damage = "a NUL byte on line " + std::to_string(line);
        return r;
    }
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) { r.damage = "not valid JSON"; return r; }
    if (!doc.is_object()) { r.damage = "not a JSON object"; return r; }
    for (auto& [key, v] : doc.items()) {
        std::string what;
        long long n = 0;
        if (v.is_number_unsigned()) {
            auto u = v.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(INT_MAX)) what = "out of range";
            else n = static_cast<long long>(u);
        } else if (v.is_number_integer()) {
            n = v.get<long long>();
            if (n < INT_MIN || n > INT_MAX) what = "out of range";
        } else {
            what = "not an integer";
        }
        if (what.empty()) r.values[key] = static_cast<int>(n);
        else r.bad.push_back("value of \"" + shortQuote(key) + "\" " + what);
    }
    return r;
}

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Move `path` to a fresh <path>.damaged-<time>[-N] name, never replacing anything.
bool setAside(const std::string& path, std::string& aside, std::string& error) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".damaged-" + stamp;
    for (int i = 0; i < 1000; ++i) {
        aside = i == 0 ? base : base + "-" + std::to_string(i);
        // link() refuses to replace an existing name, unlike rename().
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                error = "cannot remove " + path + ": " + errnoText();
                ::unlink(aside.c_str());
                return false;
            }
            return true;
        }
        if (errno == EEXIST) continue;
        // No hard links here: fall back to a checked rename.
        if (exists(aside)) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return true;
        error = "cannot rename " + path + ": " + errnoText();
        return false;
    }
    error = "no free name to set " + path + " aside";
    return false;
}

// Temporary files of writers that were killed mid-write; never read, only removed.
void removeStaleTemps(const std::string& path) {
    std::string dir = dirOf(path), prefix = baseOf(path) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid == ::getpid() || pid <= 0) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its writer may still be running
        ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
}

}  // namespace

std::string Prefs::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/latchkey/prefs.json";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.local/share/latchkey/prefs.json";
}

bool Prefs::fail(const std::string& why) {
    log::error("prefs: " + why + "; progress is kept in memory only this time");
    values_.clear();
    memory_ = true;
    return false;
}

bool Prefs::open(const std::string& path) {
    path_ = path;
    memory_ = true;
    dirty_ = false;
    lastError_.clear();
    values_.clear();
    if (path.empty()) return fail("no preference file location (no home directory)");
    if (path.back() == '/') return fail(path + " is not a file name");

    std::string error, dir = dirOf(path);
    if (!makeDirs(dir, error)) return fail(error);
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return fail("cannot write to " + dir + ": " + errnoText());
    removeStaleTemps(path);

    FileText file = readRegularFile(path, kMaxBytes);
    switch (file.status) {
    case FileText::Missing: memory_ = false; return true;
    case FileText::Ok: break;
    // Not ours to rename or replace: a FIFO, a device, a directory, or something far bigger
    // than any store. It stays exactly as it is.
    case FileText::NotRegular:
    case FileText::TooBig:
    case FileText::Error: return fail(file.error);
    }
    Parsed parsed = parse(file.text);
    if (parsed.damage.empty() && parsed.bad.empty()) {
        values_ = std::move(parsed.values);
        memory_ = false;
        return true;
    }
    std::string damage = parsed.damage;
    if (damage.empty()) {
        const size_t shown = std::min<size_t>(parsed.bad.size(), 3);
        for (size_t i = 0; i < shown; ++i) damage += (i ? ", " : "") + parsed.bad[i];
        if (parsed.bad.size() > shown) damage += " and " + std::to_string(parsed.bad.size() - shown) + " more";
    }
    std::string aside;
    if (!setAside(path, aside, error)) return fail(path + " is damaged (" + damage + ") and " + error);
    syncDir(dir, error);  // best effort: the damaged copy is safe either way
    ++fileChanges_;
    memory_ = false;
    if (!parsed.damage.empty()) {
        log::warn("prefs: " + path + " is damaged (" + damage + "); kept it as " + aside +
                  " and started from defaults");
        return true;
    }
    // Only some values are bad: the player keeps the rest of their progress.
    values_ = std::move(parsed.values);
    log::warn("prefs: " + path + " is damaged (" + damage + "); kept it as " + aside + " and kept its " +
              std::to_string(values_.size()) + " good values");
    if (!values_.empty()) {
        dirty_ = true;
        flush();  // the good values are on disk again at once; a failure retries at the next flush
    }
    return true;
}

void Prefs::openMemory() {
    path_.clear();
    memory_ = true;
    dirty_ = false;
    lastError_.clear();
    values_.clear();
}

int Prefs::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    // A key JSON cannot hold would make every later flush fail; refuse it here where it is clear.
    try {
        (void)nlohmann::json(key).dump();
    } catch (const nlohmann::json::exception&) {
        log::error("prefs: key is not valid UTF-8, not stored");
        return;
    }
    auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    dirty_ = true;
}

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

bool Prefs::writeFile(std::string& error) {
    std::string dir = dirOf(path_);
    std::string tmp = path_ + ".tmp-" + std::to_string(::getpid());
    std::string data = nlohmann::json(values_).dump(2) + "\n";

    // Something that is not a regular file took the store's name while the game ran: leave it.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = path_ + " is no longer a regular file; not replacing it";
        return false;
    }
    // A fresh file every time: a leftover of that name (a FIFO, say) is never opened.
    ::unlink(tmp.c_str());
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0600);
    if (fd < 0 && errno == ENOENT) {  // the directory was removed while the game ran
        if (!makeDirs(dir, error)) return false;
        fd = ::open(tmp.c_str(), flags, 0600);
    }
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + errnoText();
        return false;
    }
    bool ok = writeAll(fd, data);
    if (!ok) error = "cannot write " + tmp + ": " + errnoText();
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = "cannot sync " + tmp + ": " + errnoText();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot write " + tmp + ": " + errnoText();
    }
    if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
        ok = false;
        error = "cannot replace " + path_ + ": " + errnoText();
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    return syncDir(dir, error);
}

bool Prefs::flush() {
    if (!dirty_) return true;
    if (memory_) {
        dirty_ = false;
        return true;
    }
    std::string error;
    if (!writeFile(error)) {
        if (error != lastError_) log::error("prefs: " + error);
        lastError_ = error;
        return false;
    }
    dirty_ = false;
    lastError_.clear();
    ++fileChanges_;
    return true;
}

std::unique_ptr<Prefs> Prefs::inMemory() {
    auto p = std::make_unique<Prefs>();
    p->openMemory();
    return p;
}

}  // namespace lk
