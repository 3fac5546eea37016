#pragma once

#include "service/handlers/Replies.h"
#include "service/handlers/TopScoreLists.h"
#include "service/storage/LeaderboardStore.h"

#include <span>

namespace Orbvale::Service::Handlers {

// The administrator's verification of uploaded runs.
class AdminHandlers {
public:
    AdminHandlers(Storage::LeaderboardStore& store, TopScoreLists& lists);

    // The oldest run waiting for a verdict, with its recording; it is then being verified.
    ResponseEnvelope GetUnverifiedSession() const;
    // Stores the verdict (Valid or Invalid) on an uploaded run.
    ResponseEnvelope SetGameSessionAsVerified(std::span<const std::uint8_t> data) const;

private:
    Storage::LeaderboardStore& store;
    TopScoreLists& lists;
};

}  // namespace Orbvale::Service::Handlers
