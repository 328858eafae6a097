/*
 * Feeds plain strings to two text functions, one turning a locale name into a language name and
 * one accepting or refusing a link.
 */
#include <gtest/gtest.h>
#include "engine/core/System.h"

using lk::isWebLink;
using lk::languageFromLocale;

TEST(SystemLanguage, LocaleNamesMapToTheGamesLanguages) {
    // Only the leading language code counts, in either case: "RU_ru" is Russian and "de:en" is
    // German. An unknown code gives English, not the empty answer.
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "Russian"}, {"uk_UA.UTF-8", "Ukrainian"}, {"be_BY", "Belarusian"}, {"en_GB.UTF-8", "English"}, {"de", "German"}, {"fr_CA", "French"},
        {"es_ES@euro", "Spanish"}, {"pt_BR.UTF-8", "Portuguese"}, {"it_IT", "Italian"}, {"tr_TR", "Turkish"},
        {"zh_CN.GB2312", "Chinese"}, {"ja_JP", "Japanese"}, {"ko_KR", "Korean"}, {"RU_ru", "Russian"},
        {"de:en", "German"}, {"nl_NL.UTF-8", "English"}, {"x", "English"},
        {"", ""}, {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""},  // unset: the next variable decides
    };
    for (auto& [loc, want] : cases) EXPECT_EQ(languageFromLocale(loc), want) << loc;
}

TEST(BrowserLinks, OnlyPlainHttpAndHttpsLinksAreOpened) {
    for (auto ok : {"http://example.com", "https://play.example.com/store?id=a.b&x=1", "HTTPS://EXAMPLE.COM/"})
        EXPECT_TRUE(isWebLink(ok)) << ok;
    // The scheme must be at the very start, so a leading space or dash is refused, as is a space
    // or line break further on.
    for (auto bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                     "-https://example.com", "https://example.com/a b", "https://example.com/\n--help",
                     "market://details?id=x", " https://example.com"})
        EXPECT_FALSE(isWebLink(bad)) << bad;
}
