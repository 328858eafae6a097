#pragma once
// Rules about what the operating system hands us and what we hand it, without touching it:
// locale strings to the game's language names, and which links may go to a browser. The
// platform layer does the asking and the opening.
#include <cctype>
#include <string>

namespace lk {

// Language name the game uses for a locale string such as "ru_RU.UTF-8", "de" or "pt_BR";
// "" for an empty, "C" or "POSIX" locale (meaning: look further).
inline std::string languageFromLocale(const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "";
    // LANGUAGE may hold a list ("de:en"); the first entry counts.
    std::string first = locale.substr(0, locale.find(':'));
    std::string code;
    for (char ch : first) {
        if (!std::isalpha((unsigned char)ch)) break;
        code += (char)std::tolower((unsigned char)ch);
    }
    static const struct { const char* code; const char* name; } kNames[] = {
        {"ru", "Russian"}, {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"en", "English"}, {"de", "German"}, {"fr", "French"}, {"es", "Spanish"},
        {"pt", "Portuguese"}, {"it", "Italian"}, {"tr", "Turkish"}, {"zh", "Chinese"}, {"ja", "Japanese"},
        {"ko", "Korean"},
    };
    for (auto& n : kNames) if (code == n.code) return n.name;
    return "English";
}

// Only absolute http and https links without control characters or spaces are opened.
inline bool isWebLink(const std::string& url) {
    std::string lower;
    for (char ch : url.substr(0, 8)) lower += (char)std::tolower((unsigned char)ch);
    size_t rest;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (url.size() <= rest) return false;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;
    return true;
}

}  // namespace lk
