#pragma once

#include <string_view>

namespace Orbvale::Service::Handlers {

// Whether the text is an e-mail address by the game's own rule (the registration screen checks
// the same pattern before it sends one), except that a line break at the end is refused: the
// address goes into mail headers.
bool IsEmailAddress(std::string_view text);

}  // namespace Orbvale::Service::Handlers
