#pragma once

#include <string_view>

namespace Orbvale::Service::Handlers {

// Whether the text is an e-mail address by the game's own rule (the registration screen checks
// the same pattern before it sends one), except that a line break at the end is refused (the
// address goes into mail headers) and so is an address longer than mail allows: 254 bytes in
// all, 64 before the "@".
bool IsEmailAddress(std::string_view text);

}  // namespace Orbvale::Service::Handlers
