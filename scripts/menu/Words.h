#pragma once
// The game's own words in the player's language. The scene writes a text in English; a Words
// component beside it carries the same words in the other languages the game speaks, and the
// one the device's language calls for replaces the English when the object first comes up.
// The languages are the hints' two (HelpEn, HelpRu): Russian for a Russian, Ukrainian or
// Belarusian device, English for every other.
#include <string>
#include "engine/core/Component.h"

namespace lk {

// "ru" or "en" for a language name ("Ukrainian") or a locale code ("uk", "be_BY.UTF-8").
std::string wordsLanguage(const std::string& language);

// Replaces its object's Text and its Image's label; a longer translation may need a smaller
// size (0 keeps the scene's).
class Words : public Component {
public:
    std::string ru;
    float ruSize = 0;
    void onCreate() override;
};

}  // namespace lk
