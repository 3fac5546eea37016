/*
 * Turns the locale set in the environment into an English language name. The first locale variable
 * that is not empty is cut into language and territory, and the language code is looked up in a
 * table. Chinese is handled apart, because its name depends on the territory. A code that is not
 * in the table, such as that of the "C" locale, gives "Unknown".
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Engine {
namespace {

constexpr std::string_view UnknownLanguage = "Unknown";

// ISO 639 codes (including the withdrawn ones older systems still use) to the language names.
constexpr std::pair<std::string_view, std::string_view> LanguageNames[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"zh", "Chinese"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
    {"de", "German"},        {"el", "Greek"},         {"he", "Hebrew"},
    {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
    {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// Chinese is named by its script, which the territory decides.
std::string_view ChineseName(std::string_view territory) {
    // Compared as written, so only capitals match; unlike the language, the territory is not
    // lowercased.
    if (territory == "CN" || territory == "SG") return "ChineseSimplified";
    if (territory == "TW" || territory == "HK" || territory == "MO") return "ChineseTraditional";
    return "Chinese";
}

std::string Lowercase(std::string_view text) {
    std::string lower{text};
    // Taken as unsigned char because std::tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // For "de_AT.UTF-8" the name is "de_AT", the underscore is at 2, the language is "de" and the
    // territory "AT". Without an underscore, npos makes the language the whole name and the
    // territory stays empty.
    const std::size_t territoryStart = name.find('_');
    const std::string language = Lowercase(name.substr(0, territoryStart));
    const std::string_view territory = territoryStart == std::string_view::npos
                                           ? std::string_view{}
                                           : name.substr(territoryStart + 1);

    // Must come before the table search, whose plain "Chinese" entry would otherwise match
    // whatever the territory.
    if (language == "zh") return std::string{ChineseName(territory)};
    for (const auto& [code, languageName] : LanguageNames) {
        if (code == language) return std::string{languageName};
    }
    return std::string{UnknownLanguage};
}

std::string SystemLanguageFromEnvironment() {
    // In POSIX order of precedence. An empty variable counts as unset, but the first one with a
    // value decides alone, even if its language turns out to be unknown.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LanguageNameFromLocale(value);
    }
    return std::string{UnknownLanguage};
}

}  // namespace Engine
