#pragma once

#include "leaderboard/records/ErrorType.h"
#include "leaderboard/records/RequestType.h"

#include <string>

namespace Orbvale::Service::Handlers {

// Names for the request log; a value outside the protocol is shown as its number.
std::string NameOf(Com::Quarnel::Tallyo::Request::RequestType type);
std::string NameOf(Com::Quarnel::Tallyo::ErrorType error);

}  // namespace Orbvale::Service::Handlers
