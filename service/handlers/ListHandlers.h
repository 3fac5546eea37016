#pragma once

#include "service/handlers/BoardCatalogue.h"
#include "service/handlers/Replies.h"
#include "service/handlers/RequestContext.h"
#include "service/handlers/TopScoreLists.h"
#include "service/storage/LeaderboardStore.h"

#include <span>

namespace Orbvale::Service::Handlers {

// What the public may see: the top lists and the listed runs themselves, for replay.
class ListHandlers {
public:
    ListHandlers(Storage::LeaderboardStore& store, const BoardCatalogue& boards,
                 TopScoreLists& lists);

    ResponseEnvelope GetTopScores(std::span<const std::uint8_t> data) const;
    // The run's input in the replayable form, compressed and encrypted for the asking player.
    ResponseEnvelope GetPublicGameSession(const RequestContext& context,
                                          std::span<const std::uint8_t> data) const;

private:
    Storage::LeaderboardStore& store;
    const BoardCatalogue& boards;
    TopScoreLists& lists;
};

}  // namespace Orbvale::Service::Handlers
