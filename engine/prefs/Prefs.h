#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lk {

// Persistent key -> integer store kept in one JSON file. Changes live in memory until flush(),
// which the engine calls at the end of every frame; a write replaces the file atomically, so a
// crash at any moment leaves either the old or the new state on disk, never a mix.
class Prefs {
public:
    // $XDG_DATA_HOME/latchkey/prefs.json when XDG_DATA_HOME is absolute, else
    // $HOME/.local/share/latchkey/prefs.json. Empty when no home directory is known.
    static std::string defaultPath();

    // Load the store from `path`, creating its directory (0700) when missing. A missing file is an
    // empty store. A damaged file is set aside as <path>.damaged-<time>, never overwritten, and the
    // store starts empty (one warning); when only some values are bad, the good ones are kept
    // and written back at once. Returns false when the directory cannot be created or used, the
    // path is not a regular file (a FIFO, a device, a directory), the file is over kMaxBytes, or
    // it cannot be read or set aside: the store is then empty and in memory only, so nothing on
    // disk is touched.
    bool open(const std::string& path);
    void openMemory();  // no file at all (tests, temporary runs)
    // A fresh store with no file behind it.
    static std::unique_ptr<Prefs> inMemory();
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int def = 0) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void setInt(const std::string& key, int value);  // keys must be valid UTF-8 (they go into JSON)
    void deleteKey(const std::string& key);
    bool dirty() const { return dirty_; }

    // Write the store when dirty. False on an I/O failure: logged once per distinct failure, the
    // data stays dirty so the next flush retries.
    bool flush();
    const std::map<std::string, int>& all() const { return values_; }
    // Counts the changes made to the files on disk (a write, a damaged file set aside), so that
    // a platform that keeps files in a cache of its own (the browser's) knows when to persist it.
    unsigned long fileChanges() const { return fileChanges_; }

    // A store file bigger than this is not one of ours (a full game's progress is a few KB).
    static constexpr std::size_t kMaxBytes = 1 << 20;
    struct Parsed {
        std::map<std::string, int> values;  // every good key
        std::vector<std::string> bad;       // one line per key whose value is not an int
        std::string damage;                 // the whole text is unusable: why
    };
    // The store's text as open() reads it.
    static Parsed parse(const std::string& text);

private:
    bool fail(const std::string& why);  // open() failure: log, fall back to memory
    bool writeFile(std::string& error);

    std::string path_;
    bool memory_ = true;
    bool dirty_ = false;
    std::string lastError_;  // last flush failure already logged
    unsigned long fileChanges_ = 0;
    std::map<std::string, int> values_;
};

}  // namespace lk
