#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Orbvale {

// One level of the catalogue. The catalogue, the level lists and the session manager share the
// same record, so a RecordTime set through the catalogue is seen by all of them.
class LevelItemData {
public:
    std::int32_t LevelNumber = 0;
    // A localization key.
    std::string LevelName;
    // The level's identity: its scene, the prefix of its keys in the store, its leaderboard.
    std::string SceneName;
    // No value for the last level of the catalogue.
    std::optional<std::string> NextSceneName;
    std::string MusicTrackName;
    float MusicTrackStartTime = 0.0f;
    // Best time in seconds on this device; no value while the level has none.
    std::optional<float> RecordTime;
    bool HasLeaderBoard = false;

    LevelItemData(std::int32_t levelNumber, std::string levelName, std::string sceneName,
                  std::optional<std::string> nextSceneName, std::string trackName,
                  float trackStartTime, bool hasLeaderBoard, std::optional<float> recordTime)
        : LevelNumber(levelNumber),
          LevelName(std::move(levelName)),
          SceneName(std::move(sceneName)),
          NextSceneName(std::move(nextSceneName)),
          MusicTrackName(std::move(trackName)),
          MusicTrackStartTime(trackStartTime),
          RecordTime(recordTime),
          HasLeaderBoard(hasLeaderBoard) {}
};

}  // namespace Orbvale
