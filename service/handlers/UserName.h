#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orbvale::Service::Handlers {

constexpr std::size_t MaxUserNameCharacters = 24;

// 1 to 24 characters of well-formed UTF-8, none of them a control character, and something
// left of it once folded.
bool IsUserName(std::string_view text);

// The form two names share when a reader could take one for the other: format and
// bidirectional control characters dropped, NFKC case-folded, white space trimmed and each run
// of it made one space. Names are unique by it. For a name IsUserName accepts.
std::string UserNameKey(std::string_view name);

}  // namespace Orbvale::Service::Handlers
