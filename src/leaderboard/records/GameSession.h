#pragma once

#include "leaderboard/records/DTO.h"
#include "leaderboard/records/IRegion.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"

#include <cstdint>
#include <optional>

namespace Com::Quarnel::Tallyo::DTO {

// One run on one board, as the service hands it out and as the game uploads it.
class GameSession : public DTO, public IRegion {
public:
    // A session can only be started this long after it was created.
    static constexpr std::int64_t UsableMilliseconds = 180000;
    static constexpr const char* SessionCanNotBeUsed = "This session can not be used";

    Guid GameSessionID;
    std::int32_t ConnectionSessionID = 0;
    Guid PlayerID;
    Text BoardName;
    // The run's time as the game measured it.
    float Score = 0;
    DateTime StartTime;
    // Nothing until the run has ended.
    std::optional<DateTime> EndTime;
    std::int32_t Region = 0;
    // Set by the service only; the client carries it along unchanged.
    Guid CheckData;

    GameSession() = default;
    // A new run: a fresh id, started now (UTC), with empty Data and Status New.
    GameSession(Text boardName, std::int32_t connectionSessionID, Guid playerId,
                std::int32_t region);
    GameSession(Bytes data, Tallyo::DTO::Status status, Guid gameSessionId,
                std::int32_t connectionSessionID, Guid playerId, Text boardName, float score,
                DateTime startTime, std::optional<DateTime> endTime, std::int32_t region,
                Guid checkData);

    // Restarts the clock of a session that is less than three minutes old; an older one
    // throws "This session can not be used" and stays as it was.
    void StartSession();
    void StartSession(DateTime now);
    void EndSession(float score);
    void EndSession(float score, DateTime now);

    std::int32_t GetRegion() const override { return Region; }
    void SetRegion(std::int32_t region) override { Region = region; }

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Base<DTO>(), ps::Key(2, &GameSession::GameSessionID),
                  ps::Key(3, &GameSession::ConnectionSessionID), ps::Key(4, &GameSession::PlayerID),
                  ps::Key(5, &GameSession::BoardName), ps::Key(6, &GameSession::Score),
                  ps::Key(7, &GameSession::StartTime), ps::Key(8, &GameSession::EndTime),
                  ps::Key(9, &GameSession::Region), ps::Key(10, &GameSession::CheckData));
};

}  // namespace Com::Quarnel::Tallyo::DTO
