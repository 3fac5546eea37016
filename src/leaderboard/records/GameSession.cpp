/*
 * Creates runs, new or from stored values, and stamps their start and end. The overloads without a
 * time pass the current UTC time to those that take one, which do the work.
 */
#include "leaderboard/records/GameSession.h"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

GameSession::GameSession(Text boardName, std::int32_t connectionSessionID, Guid playerId,
                         std::int32_t region)
    : GameSessionID(Guid::NewGuid()),
      ConnectionSessionID(connectionSessionID),
      PlayerID(playerId),
      BoardName(std::move(boardName)),
      StartTime(DateTime::UtcNow()),
      Region(region) {}

GameSession::GameSession(Bytes data, Tallyo::DTO::Status status, Guid gameSessionId,
                         std::int32_t connectionSessionID, Guid playerId, Text boardName,
                         float score, DateTime startTime, std::optional<DateTime> endTime,
                         std::int32_t region, Guid checkData)
    : DTO(std::move(data), status),
      GameSessionID(gameSessionId),
      ConnectionSessionID(connectionSessionID),
      PlayerID(playerId),
      BoardName(std::move(boardName)),
      Score(score),
      StartTime(startTime),
      EndTime(endTime),
      Region(region),
      CheckData(checkData) {}

void GameSession::StartSession() {
    StartSession(DateTime::UtcNow());
}

// The age is cut to whole milliseconds, so 179999 still passes and 180000 throws. The check comes
// before the assignment, so a refused session keeps its StartTime. A successful start moves
// StartTime, and a later call measures from there.
void GameSession::StartSession(DateTime now) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - StartTime);
    if (elapsed.count() >= UsableMilliseconds) throw std::runtime_error(SessionCanNotBeUsed);
    StartTime = now;
}

void GameSession::EndSession(float score) {
    EndSession(score, DateTime::UtcNow());
}

// A second call replaces both the end time and the score.
void GameSession::EndSession(float score, DateTime now) {
    EndTime = now;
    Score = score;
}

}  // namespace Com::Quarnel::Tallyo::DTO
