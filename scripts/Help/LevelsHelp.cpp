/*
 * Reads, checks and shows written hints keyed by level number. Both load() and parse() go through
 * read(), which collects faults while it keeps the good items; checkHintText() adds tests on the
 * keys. In play, start() loads the texts for the running language and begins the button's wait for
 * an ad. showHelp() asks for an ad or, once rewardReceived is set, opens the panel directly;
 * exitHelpClick() slides it away and lets the button return. If the file can't be used,
 * hintsBroken_ keeps the button hidden.
 */
#include "scripts/Help/LevelsHelp.h"
#include <algorithm>
#include <nlohmann/json.hpp>
#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneLoader.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "scripts/managers/AdsManager.h"
#include "scripts/menu/Words.h"
#include "scripts/managers/ProgressManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

std::map<std::string, std::string> StringStringDictionaryArray::GetItemsDictionary() const {
    std::map<std::string, std::string> d;
    for (auto& it : items) {
        // The assignment below would overwrite, so a repeated key has to be turned away here: with
        // "7" listed twice, the first text stays.
        if (d.count(it.key)) {
            log::warn("hint file: key " + it.key + " appears again; the first text is kept");
            continue;
        }
        d[it.key] = it.value;
    }
    return d;
}

namespace {

// Only an object can carry "@line", the position noted by the parser; for other values, or without
// a whole number there, the caller's def stands in.
int lineIn(const json& j, int def) {
    if (!j.is_object()) return def;
    auto it = j.find("@line");
    return it != j.end() && it->is_number_integer() ? it->get<int>() : def;
}
std::string lineOf(const json& j, int def) { return std::to_string(lineIn(j, def)); }

// What a fault quotes: a value briefly, never a whole nested structure.
std::string describe(const json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    return shortQuote(v.dump());
}

// The text of one field of an item, or a fault naming the item and quoting what is there.
bool textField(const json& item, const char* name, size_t index, const std::string& at, std::string& out,
               std::vector<std::string>& errors) {
    std::string who = at + "item " + std::to_string(index + 1) + ": ";
    auto it = item.find(name);
    if (it == item.end()) {
        errors.push_back(who + "no \"" + name + "\"");
        return false;
    }
    if (!it->is_string()) {
        errors.push_back(who + "\"" + name + "\" must be text, not " + describe(*it));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// True means that the list was found, not that it had no faults, so callers must look at errors as
// well. Old items are dropped first, so a failed read leaves none behind.
bool StringStringDictionaryArray::read(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    items.clear();
    json j;
    try {
        j = SceneLoader::parseAnnotated(text, file);
    } catch (const LoadError& e) {
        errors.push_back(e.what());
        return false;
    }
    if (!j.is_object() || !j.contains("items") || !j["items"].is_array()) {
        errors.push_back(file + ":" + lineOf(j, 1) + ": a hint file is {\"items\": [{\"key\": \"level\", \"value\": \"text\"}, ...]}");
        return false;
    }
    // Keys starting with "@" are left to the parser's own annotations, such as "@line", and pass
    // unreported.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!it.key().starts_with("@") && it.key() != "items")
            errors.push_back(file + ":" + lineOf(j, 1) + ": unknown key '" + shortQuote(it.key()) + "' (only \"items\")");
    const json& list = j["items"];
    int line = lineIn(j, 1);  // a text or a number in the list has no line of its own: the last one seen
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        if (e.is_object()) line = lineIn(e, line);
        std::string at = file + ":" + std::to_string(line) + ": ";
        if (!e.is_object()) {
            errors.push_back(at + "item " + std::to_string(i + 1) + " must be {\"key\": text, \"value\": text}, not " + describe(e));
            continue;
        }
        StringStringDictionaryItem item;
        bool ok = textField(e, "key", i, at, item.key, errors);
        // textField() stands before ok so that it runs even after a bad key; an item with both
        // fields wrong gets both faults reported.
        ok = textField(e, "value", i, at, item.value, errors) && ok;
        for (auto f = e.begin(); f != e.end(); ++f)
            if (!f.key().starts_with("@") && f.key() != "key" && f.key() != "value")
                errors.push_back(at + "item " + std::to_string(i + 1) + ": unknown key '" + shortQuote(f.key()) + "'");
        if (ok) items.push_back(std::move(item));
    }
    return true;
}

bool StringStringDictionaryArray::load(const std::string& path, std::vector<std::string>& errors) {
    FileText f = readRegularFile(path, SceneLoader::kMaxFileBytes);
    if (f.status != FileText::Ok) {
        errors.push_back(f.status == FileText::TooBig ? path + ": larger than 4 MB" : f.error);
        items.clear();
        return false;
    }
    return read(f.text, path, errors);
}

// Unlike load(), a single fault empties the result: two good items and a third without a value
// give false and no items.
bool StringStringDictionaryArray::parse(const std::string& text, std::string& error) {
    std::vector<std::string> errors;
    bool ok = read(text, "hint file", errors) && errors.empty();
    if (!ok) {
        error = errors.empty() ? "not a hint file" : errors.front();
        items.clear();
    }
    return ok;
}

std::vector<std::string> checkHintText(const std::string& text, const std::string& file) {
    StringStringDictionaryArray arr;
    std::vector<std::string> errors;
    // Past this point the text is known to parse and to hold an "items" list, which the second
    // parse and the loop rely on.
    if (!arr.read(text, file, errors)) return errors;
    // the items again, for their lines: the game looks a hint up by the level's number as text
    json j = SceneLoader::parseAnnotated(text, file);
    std::map<std::string, std::string> seen;
    const int levels = ScenesManager::getLevelsCount();
    for (const json& e : j["items"]) {
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) continue;
        std::string key = e["key"].get<std::string>(), line = lineOf(e, 1), at = file + ":" + line + ": ";
        // The game looks hints up by std::to_string(level), so "7" can be found but "07" can't,
        // and a leading zero is refused. The limit of four digits also keeps std::stoi in range;
        // it runs only when plain holds.
        bool plain = !key.empty() && key.size() <= 4 && key[0] != '0' &&
                     key.find_first_not_of("0123456789") == std::string::npos;
        if (!plain || std::stoi(key) > levels)
            errors.push_back(at + "key '" + shortQuote(key) + "' is not a level number (1 to " + std::to_string(levels) + ")");
        // emplace() leaves an existing entry alone, so a third use of a key still quotes the line
        // of the first.
        if (auto [it, added] = seen.emplace(key, line); !added)
            errors.push_back(at + "key '" + shortQuote(key) + "' again (first on line " + it->second + "); the first text is shown");
    }
    return errors;
}

std::vector<std::string> checkHintFile(const std::string& path) {
    FileText f = readRegularFile(path, SceneLoader::kMaxFileBytes);
    if (f.status != FileText::Ok) return {f.status == FileText::TooBig ? path + ": larger than 4 MB" : f.error};
    return checkHintText(f.text, path);
}

// A language that wordsLanguage() doesn't map to "ru" gets the English file.
std::string LevelsHelp::resourceFor(const std::string& lang) {
    return wordsLanguage(lang) == "ru" ? "HelpRu" : "HelpEn";
}

std::string LevelsHelp::noHintText(const std::string& resource) {
    return resource == "HelpRu" ? "Для этой двери подсказки пока нет." : "No hint for this door yet.";
}

void LevelsHelp::start() {
    currentLevelNumber = std::to_string(ProgressManager::Instance()->getLastLevel());
    std::string res = resourceFor(engine().systemLanguage);
    std::string path = engine().resourcesDir() + "/" + res + ".json";
    StringStringDictionaryArray arr;
    std::vector<std::string> errors;
    if (arr.load(path, errors)) {
        // a bad entry costs its own level's hint, not every other level's (an unknown key in an
        // entry costs nothing: the entry is still read)
        for (auto& e : errors) log::error("hints: " + e);
        dictionaryLevelsHelp = arr.GetItemsDictionary();
    } else {
        hintsBroken_ = true;
        log::error("hints: " + (errors.empty() ? path : errors.front()) + "; the hint button stays hidden");
    }
    // Saved before a hint is shown, because opening one overwrites box.y.
    if (scrollViewLabel) labelBoxHeight_ = scrollViewLabel->box.y;
    // The button must be found and hintsBroken_ settled before disableHelpPanel(), which ends by
    // trying to show the button.
    helpButton = engine().find("helpButton");
    hideHelpButton();
    disableHelpPanel();
}

void LevelsHelp::hideHelpButton() {
    if (helpButton) helpButton->setActive(false);
}

void LevelsHelp::disableHelpPanel() {
    // The panel goes off first; while it is active, showHelpButton() would put the button off for
    // another 2 seconds.
    if (helpPanel) helpPanel->setActive(false);
    showHelpButton();
}

// Polls by scheduling itself again every 2 seconds until an ad is ready and the panel is closed. A
// broken hint file ends the chain at once.
void LevelsHelp::showHelpButton() {
    if (hintsBroken_) return;
    if (!AdsManager::Instance()->IsRewardedAdsRedy() || (helpPanel && helpPanel->activeSelf())) {
        invokeLater("showHelpButton", 2.0f);
        return;
    }
    if (helpButton) helpButton->setActive(true);
}

void LevelsHelp::showHelp() {
    try {
        hideHelpButton();
        if (rewardReceived) {
            showHelpWithFinishedRewarded();
        } else {
            AdsManager* ads = AdsManager::Instance();
            // The last visit's ad is used up and the next has not arrived: nothing will show,
            // so the button comes back instead of staying hidden for the rest of the visit.
            if (!ads->loadedRewardedAd) invokeLater("showHelpButton", 2.0f);
            ads->ShowRewardedAd();
        }
        SceneObject* labelParent = scrollViewLabel && scrollViewLabel->object() ? scrollViewLabel->object()->parent() : nullptr;
        log::info("name" + (labelParent ? labelParent->name : std::string()));
    } catch (...) {
        // a hint is never worth stopping play for
    }
}

void LevelsHelp::showHelpWithFinishedRewarded() {
    if (helpPanel) {
        helpPanel->setActive(true);
        Vec3 p = helpPanel->localPosition();
        // Only the height changes: 130 is the open position, 800 the one exitHelpClick() sends the
        // panel to.
        Tween::moveLocal(helpPanel, Vec3(p.x, 130, p.z), animationDuration);
    }
    if (helpButton) helpButton->setActive(false);
    if (scrollViewLabel) {
        auto it = dictionaryLevelsHelp.find(currentLevelNumber);
        scrollViewLabel->text = it != dictionaryLevelsHelp.end() ? it->second : noHintText(resourceFor(engine().systemLanguage));
        if (stage) {
            // The scrollable area follows the text (the drag collider, the content rect and the
            // label's own box), but is never shorter than the view: a short hint sits centred
            // as it always has, a long one runs down from the view's top to its last line.
            float h = scrollViewLabel->preferredHeight() + 2 * textMargin;
            Widget* view = scrollView ? scrollView->object()->get<Widget>() : nullptr;
            // A text 300 high gives h = 300 + 16 = 316, which stands in a view 250 high; a text
            // 100 high gives 116 and is raised to 250. Without a view widget the height saved in
            // start() is the floor, since the label's present box may still have the size of an
            // earlier hint.
            h = std::max(h, view ? view->size.y : labelBoxHeight_);
            scrollViewLabel->box.y = h;
            if (auto* box = stage->get<BoxCollider2D>()) box->size = Vec2(box->size.x, h);
            if (auto* w = stage->get<Widget>()) w->size = Vec2(w->size.x, h);
        }
    }
    if (scrollView) {
        // Comes after the resizing, so that scrolling starts from this hint's content size.
        scrollView->resetPosition();
        scrollView->scrollToStart();  // a long hint opens at its first line
    }
    rewardReceived = true;
}

void LevelsHelp::exitHelpClick() {
    if (helpPanel) {
        Vec3 p = helpPanel->localPosition();
        Tween::moveLocal(helpPanel, Vec3(p.x, 800, p.z), animationDuration);
    }
    // Just over animationDuration (0.5), so the panel is switched off once its slide has ended; a
    // longer animation needs a longer delay here.
    invokeLater("disableHelpPanel", 0.51f);
}

// Hides the button first because disableHelpPanel() brings it back only when an ad is ready.
void LevelsHelp::resetHelpButton() {
    hideHelpButton();
    disableHelpPanel();
}

}  // namespace lk

using lk::LevelsHelp;
LK_CLASS(LevelsHelp, lk::Component);
LK_FIELDS(LevelsHelp, helpButton, helpPanel, exitButton, stage, scrollViewLabel, scrollView);
// showHelpButton and disableHelpPanel are also named as strings in the invokeLater() calls above,
// so a rename has to reach those too.
LK_OPS(LevelsHelp, showHelp, showHelpWithFinishedRewarded, hideHelpButton, showHelpButton, exitHelpClick, resetHelpButton, disableHelpPanel);
