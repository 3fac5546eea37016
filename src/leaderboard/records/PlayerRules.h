#pragma once

#include <cstddef>
#include <string_view>

// What the service accepts as a player's e-mail address and user name. The registration screen
// checks the same rules before it sends, so a refusal can say why.
namespace Com::Quarnel::Tallyo::PlayerRules {

constexpr std::size_t MaxUserNameCharacters = 24;

// The registration pattern, where a word character is any Unicode letter, digit, mark or
// connector punctuation. Unlike the pattern's own "$", a line break at the end is refused: the
// address goes into mail headers.
bool IsEmailAddress(std::string_view text);

// 1 to 24 characters of well-formed UTF-8, none of them a control character.
bool IsUserName(std::string_view text);

}  // namespace Com::Quarnel::Tallyo::PlayerRules
