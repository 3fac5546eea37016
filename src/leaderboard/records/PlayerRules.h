#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the service accepts as a player's e-mail address and user name. The registration screen
// checks the same rules before it sends, so that a refusal can say why.
namespace Com::Quarnel::Tallyo::PlayerRules {

// The registration pattern, where a word character is any Unicode letter, digit, mark or
// connector punctuation, within the lengths mail can carry. Unlike the pattern's own "$", a
// line break at the end is refused: the address goes into mail headers.
bool IsEmailAddress(std::string_view text);

constexpr std::size_t MaxUserNameCharacters = 24;

// 1 to 24 characters of well-formed UTF-8, none of them a control character, and something
// left of it once folded.
bool IsUserName(std::string_view text);

// The form two names share when a reader could take one for the other: format and
// bidirectional control characters dropped, NFKC case-folded, white space trimmed and each run
// of it made one space. Names are unique by it. For a name IsUserName accepts.
std::string UserNameKey(std::string_view name);

}  // namespace Com::Quarnel::Tallyo::PlayerRules
