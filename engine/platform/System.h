#pragma once
// Operating-system services of the desktop build that need no SDL: the system language from
// the locale environment, and opening web links in the browser.
#include <cctype>
#include <string>

namespace lk::platform {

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
// The language from LANGUAGE, LC_ALL, LC_MESSAGES, LANG (first one set wins), else "English".
std::string systemLanguage();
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
// Starts the desktop's browser on the link (xdg-open, given the link as its one argument; no
// shell). Returns false, with a log line, for a refused link or when it could not start.
bool openInBrowser(const std::string& url);

}  // namespace lk::platform
