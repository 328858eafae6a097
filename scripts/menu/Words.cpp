/*
 * Picks Russian or English from the device's language and swaps the scene's text for the Russian
 * one when the object is created. An object with an empty ru keeps its text.
 */
#include "scripts/menu/Words.h"
#include <cctype>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"

namespace lk {

std::string wordsLanguage(const std::string& lang) {
    if (lang == "Russian" || lang == "Ukrainian" || lang == "Belarusian") return "ru";
    // A locale code as given on the command line or by the environment ("uk", "be_BY.UTF-8").
    std::string code;
    // Stops at the first non-letter, so "be_BY.UTF-8" gives "be". The cast is needed because
    // isalpha is undefined for negative char values.
    for (char ch : lang) {
        if (!std::isalpha((unsigned char)ch)) break;
        code += (char)std::tolower((unsigned char)ch);
    }
    return (code == "ru" || code == "uk" || code == "be") ? "ru" : "en";
}

void Words::onCreate() {
    if (wordsLanguage(engine().systemLanguage) != "ru" || ru.empty()) return;
    if (auto* t = object()->get<Text>()) {
        t->text = ru;
        if (ruSize > 0) t->fontSize = ruSize;
    }
    if (auto* i = object()->get<Image>(); i && !i->label.empty()) {
        i->label = ru;
        if (ruSize > 0) i->labelSize = ruSize;
    }
}

}  // namespace lk

using lk::Words;
LK_CLASS(Words, lk::Component);
LK_FIELDS(Words, ru, ruSize);
LK_RANGE(Words, ruSize, 0, 800);
