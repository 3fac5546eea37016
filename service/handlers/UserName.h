#pragma once

#include <string_view>

namespace Orbvale::Service::Handlers {

constexpr std::size_t MaxUserNameCharacters = 24;

// 1 to 24 characters of well-formed UTF-8, none of them a control character.
bool IsUserName(std::string_view text);

}  // namespace Orbvale::Service::Handlers
