#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/TopScoreType.h"

#include <utility>
#include <vector>

namespace Com::Quarnel::Tallyo::DTO {

// The service's leave to save a finished run, and the places the run reached.
class CanSaveSessionResult {
public:
    // Quoted back in the save request.
    Guid SavePermission;
    // Places[i] is the place in the list HighScoreTypes[i]; 0 means no place.
    Bytes Places;
    std::vector<TopScoreType> HighScoreTypes;

    CanSaveSessionResult() = default;
    CanSaveSessionResult(Guid savePermission, Bytes places,
                         std::vector<TopScoreType> highScoreTypes)
        : SavePermission(savePermission),
          Places(std::move(places)),
          HighScoreTypes(std::move(highScoreTypes)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &CanSaveSessionResult::SavePermission),
                  ps::Key(1, &CanSaveSessionResult::Places),
                  ps::Key(2, &CanSaveSessionResult::HighScoreTypes));
};

}  // namespace Com::Quarnel::Tallyo::DTO
