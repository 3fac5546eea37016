#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/CanSaveSessionResult.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/TopScoreType.h"

#include <optional>
#include <utility>
#include <vector>

namespace Com::Quarnel::Tallyo::Networking {

// The leave to save a run and the places it reached. Read from Data whenever Data holds
// something, whatever Success says; an empty Data leaves all three empty.
class ResponseCanSendSessionMessageArgs : public ResponseArgs {
public:
    explicit ResponseCanSendSessionMessageArgs(const ResponseEnvelope& envelope)
        : ResponseArgs(envelope) {
        if (envelope.Data.empty()) return;
        auto result = ps::Deserialize<DTO::CanSaveSessionResult>(envelope.Data);
        savePermission = result.SavePermission;
        places = std::move(result.Places);
        highScoreTypes = std::move(result.HighScoreTypes);
    }

    const std::optional<Guid>& SavePermission() const { return savePermission; }
    const Bytes& Places() const { return places; }
    const std::vector<DTO::TopScoreType>& HighScoreTypes() const { return highScoreTypes; }

private:
    std::optional<Guid> savePermission;
    Bytes places;
    std::vector<DTO::TopScoreType> highScoreTypes;
};

}  // namespace Com::Quarnel::Tallyo::Networking
