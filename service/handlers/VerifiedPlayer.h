#pragma once

#include "service/handlers/RequestContext.h"
#include "service/storage/LeaderboardStore.h"

#include <optional>

namespace Orbvale::Service::Handlers {

// The player a request names, when that player exists and has verified an address.
std::optional<Storage::StoredPlayer> FindVerifiedPlayer(Storage::LeaderboardStore& store,
                                                        const RequestContext& context);

}  // namespace Orbvale::Service::Handlers
