#pragma once

#include "toolbox/serialization/Guid.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orbvale::Service::Handlers {

// Who is asking: the connection the request came on, the player it names, and from where.
struct RequestContext {
    std::int32_t ConnectionId = 0;
    std::optional<Com::Quarnel::PackrelToolbox::Serialization::Guid> PlayerId;
    std::string IpAddress;
};

}  // namespace Orbvale::Service::Handlers
