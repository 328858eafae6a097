#include "scripts/Help/LevelsHelp.h"
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "scripts/managers/AdsManager.h"
#include "scripts/managers/ProgressManager.h"

namespace lk {

std::map<std::string, std::string> StringStringDictionaryArray::GetItemsDictionary() const {
    std::map<std::string, std::string> d;
    for (auto& it : items) {
        if (d.count(it.key)) {
            log::warn("hint file: key " + it.key + " appears again; the first text is kept");
            continue;
        }
        d[it.key] = it.value;
    }
    return d;
}

bool StringStringDictionaryArray::parse(const std::string& text, std::string& error) {
    items.clear();
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) { error = "not valid JSON"; return false; }
    if (!j.is_object() || !j.contains("items") || !j["items"].is_array()) { error = "no \"items\" list"; return false; }
    for (auto& e : j["items"]) {
        if (!e.is_object() || !e.contains("key") || !e.contains("value") || !e["key"].is_string() || !e["value"].is_string()) {
            error = "an item is not {\"key\": text, \"value\": text}";
            items.clear();
            return false;
        }
        items.push_back({e["key"].get<std::string>(), e["value"].get<std::string>()});
    }
    return true;
}

std::string LevelsHelp::resourceFor(const std::string& lang) {
    if (lang == "Russian" || lang == "Ukrainian" || lang == "Belarusian") return "HelpRu";
    // A locale code as given on the command line or by the environment ("uk", "be_BY.UTF-8").
    std::string code;
    for (char ch : lang) {
        if (!std::isalpha((unsigned char)ch)) break;
        code += (char)std::tolower((unsigned char)ch);
    }
    return (code == "ru" || code == "uk" || code == "be") ? "HelpRu" : "HelpEn";
}

std::string LevelsHelp::noHintText(const std::string& resource) {
    return resource == "HelpRu" ? "Для этой двери подсказки пока нет." : "No hint for this door yet.";
}

void LevelsHelp::start() {
    currentLevelNumber = std::to_string(ProgressManager::Instance()->getLastLevel());
    std::string res = resourceFor(engine().systemLanguage);
    std::string path = engine().resourcesDir() + "/" + res + ".json";
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StringStringDictionaryArray arr;
    std::string err;
    if (!in.good() && text.empty()) err = "cannot read the file";
    if (err.empty() && arr.parse(text, err)) {
        dictionaryLevelsHelp = arr.GetItemsDictionary();
    } else {
        hintsBroken_ = true;
        log::error("hints: " + path + ": " + err + "; the hint button stays hidden");
    }
    helpButton = engine().find("helpButton");
    hideHelpButton();
    disableHelpPanel();
}

void LevelsHelp::hideHelpButton() {
    if (helpButton) helpButton->setActive(false);
}

void LevelsHelp::disableHelpPanel() {
    if (helpPanel) helpPanel->setActive(false);
    showHelpButton();
}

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
        Tween::moveLocal(helpPanel, Vec3(p.x, 130, p.z), animationDuration);
    }
    if (helpButton) helpButton->setActive(false);
    if (scrollViewLabel) {
        auto it = dictionaryLevelsHelp.find(currentLevelNumber);
        scrollViewLabel->text = it != dictionaryLevelsHelp.end() ? it->second : noHintText(resourceFor(engine().systemLanguage));
        if (stage) {
            float h = scrollViewLabel->preferredHeight();
            // the scrollable area follows the text: the drag collider and the content rect
            if (auto* box = stage->get<BoxCollider2D>()) box->size = Vec2(box->size.x, h);
            if (auto* w = stage->get<Widget>()) w->size = Vec2(w->size.x, h);
        }
    }
    if (scrollView) scrollView->resetPosition();
    rewardReceived = true;
}

void LevelsHelp::exitHelpClick() {
    if (helpPanel) {
        Vec3 p = helpPanel->localPosition();
        Tween::moveLocal(helpPanel, Vec3(p.x, 800, p.z), animationDuration);
    }
    invokeLater("disableHelpPanel", 0.51f);
}

void LevelsHelp::resetHelpButton() {
    hideHelpButton();
    disableHelpPanel();
}

}  // namespace lk

using lk::LevelsHelp;
LK_CLASS(LevelsHelp, lk::Component);
LK_FIELDS(LevelsHelp, helpButton, helpPanel, exitButton, stage, scrollViewLabel, scrollView);
LK_OPS(LevelsHelp, showHelp, showHelpWithFinishedRewarded, hideHelpButton, showHelpButton, exitHelpClick, resetHelpButton, disableHelpPanel);
