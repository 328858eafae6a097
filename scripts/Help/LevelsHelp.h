#pragma once
#include <map>
#include <string>
#include <vector>
#include "engine/core/Registry.h"

namespace lk {

class Text;
class ScrollView;

struct StringStringDictionaryItem {
    std::string key;
    std::string value;
};

// A hint file: {"items": [{"key": "7", "value": "..."}, ...]}, keyed by level number; `//`
// comments allowed, as in scene files.
struct StringStringDictionaryArray {
    std::vector<StringStringDictionaryItem> items;
    // Items as a map; a repeated key keeps its first value and logs the others.
    std::map<std::string, std::string> GetItemsDictionary() const;
    // Reads a hint file's text as the game does: every good item is kept, and each fault is one
    // "file:line: what is wrong" in `errors`. False when nothing in it can be used (not JSON,
    // no "items" list, too big, a NUL byte).
    bool read(const std::string& text, const std::string& file, std::vector<std::string>& errors);
    bool load(const std::string& path, std::vector<std::string>& errors);
    // Strict: true only when the text has no fault at all; `error` is the first one.
    bool parse(const std::string& text, std::string& error);
};

// What `--validate` says about a hint file: every fault the game would meet reading it, plus
// keys it would never look up (repeated, not a level number of the table); empty when clean.
std::vector<std::string> checkHintFile(const std::string& path);
std::vector<std::string> checkHintText(const std::string& text, const std::string& file);

// The written hint of the running level, unlocked by a rewarded ad.
class LevelsHelp : public Component {
public:
    SceneObject* helpButton = nullptr;
    SceneObject* helpPanel = nullptr;
    SceneObject* exitButton = nullptr;
    SceneObject* stage = nullptr;
    Text* scrollViewLabel = nullptr;
    ScrollView* scrollView = nullptr;
    std::map<std::string, std::string> dictionaryLevelsHelp;
    static constexpr float animationDuration = 0.5f;
    // space kept above the first line and below the last of a hint that scrolls
    static constexpr float textMargin = 8;
    bool rewardReceived = false;
    std::string currentLevelNumber;

    void start() override;
    void showHelp();
    void showHelpWithFinishedRewarded();
    void hideHelpButton();
    void showHelpButton();
    void exitHelpClick();
    void resetHelpButton();
    void disableHelpPanel();

    // Which resource the running language reads ("HelpRu" or "HelpEn").
    static std::string resourceFor(const std::string& language);
    static std::string noHintText(const std::string& resource);

private:
    float labelBoxHeight_ = 0;  // the label's box as the scene made it
    bool hintsBroken_ = false;  // the hint file could not be read: keep the button hidden
};

}  // namespace lk
