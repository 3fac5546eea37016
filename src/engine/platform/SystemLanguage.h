#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The English name of the language of a POSIX locale name ("de_DE.UTF-8" → "German"), spelt as
// the game's language resources are named ("ChineseSimplified", "SerboCroatian"). "Unknown" for
// the C locale, an empty name and languages the game has no name for.
std::string LanguageNameFromLocale(std::string_view locale);

// The language of this process's messages: the first set one of LC_ALL, LC_MESSAGES and LANG,
// the order in which POSIX lets them override each other.
std::string SystemLanguageFromEnvironment();

}  // namespace Engine
