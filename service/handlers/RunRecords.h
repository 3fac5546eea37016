#pragma once

#include "leaderboard/records/GameSession.h"
#include "service/storage/StoredRecords.h"

namespace Orbvale::Service::Handlers {

// A stored run as the protocol's game session record, carrying data.
Com::Quarnel::Tallyo::DTO::GameSession ToGameSession(const Storage::StoredRun& run,
                                                     Storage::Bytes data);

}  // namespace Orbvale::Service::Handlers
