/*
 * Checks how the system language is found: first how a locale's text maps to a language name, then
 * which environment variable supplies that locale. The names are plain strings, and a locale that
 * can't be matched gives "Unknown" instead of an error.
 */
#include "engine/platform/Device.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Engine {
namespace {

TEST(SystemLanguage, NamesTheLanguageOfALocale) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // Encoding and modifier are ignored, and so is the region, except for Chinese: CN gives the
    // simplified name, TW and HK the traditional one, and no region plain "Chinese".
    const Case cases[] = {
        {"en_US.UTF-8", "English"},
        {"de_DE.UTF-8", "German"},
        {"de", "German"},
        {"fr_CA.ISO-8859-1", "French"},
        {"pt_BR", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"ca_ES.UTF-8@valencia", "Catalan"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"tlh_XX", "Unknown"},
        {"e", "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageNameFromLocale(c.locale), c.expected) << "locale \"" << c.locale << '"';
    }
}

TEST(SystemLanguage, TakesTheFirstSetOfLcAllLcMessagesAndLang) {
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        const char* expected;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "French"},
        {std::nullopt, "de_DE.UTF-8", "en_US.UTF-8", "German"},
        {"", "de_DE.UTF-8", "en_US.UTF-8", "German"},
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", "Japanese"},
        {std::nullopt, std::nullopt, std::nullopt, "Unknown"},
    };
    for (const Case& c : cases) {
        Testing::ScopedEnvironment environment;
        // All three variables are set in each case, so a value from the machine running the test
        // can't leak in.
        environment.Set("LC_ALL", c.lcAll);
        environment.Set("LC_MESSAGES", c.lcMessages);
        environment.Set("LANG", c.lang);
        // The cases run in one process and expect different answers, so the language has to be
        // read from the environment at each call and can't be cached.
        EXPECT_EQ(Device::SystemLanguage(), c.expected)
            << "LC_ALL=" << c.lcAll.value_or("(unset)")
            << " LC_MESSAGES=" << c.lcMessages.value_or("(unset)")
            << " LANG=" << c.lang.value_or("(unset)");
    }
}

}  // namespace
}  // namespace Engine
