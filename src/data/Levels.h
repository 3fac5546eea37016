#pragma once

#include "data/LevelItemData.h"
#include "engine/core/Content.h"
#include "leaderboard/records/GameSession.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orbvale {

// The game's fixed list of levels in play order, read from the text resource "Text/levels"
// (one level a line: number|name key|scene|music track|track start time|leaderboard flag), with
// the best times of this device. Main thread only.
class Levels {
public:
    static constexpr const char* ResourcePath = "Text/levels";

    // The catalogue of the process, read from the running engine's content on first use. When
    // reading fails the error propagates and the next call tries again.
    static Levels& Instance();
    // Drops the catalogue of the process; the next Instance() reads it from the content of the
    // runtime current then.
    static void Forget();

    // Reads the catalogue resource of content; std::runtime_error naming the line and column
    // for a missing resource, an empty or short line, or a number column that is no number.
    explicit Levels(const Engine::Content& content);

    const std::vector<std::shared_ptr<LevelItemData>>& LevelItems() const { return levelItems; }

    // The scene of the first level without a best time; empty when every level has one.
    std::string LatestLevel() const;

    // The first level whose scene is sceneName (case-sensitive); null when none is.
    std::shared_ptr<LevelItemData> GetLevelInfoData(std::string_view sceneName) const;

    // Re-reads every level's best time from the store into the catalogue.
    void RefreshRecordTimes();

    // The best time stored for the level with that scene name; a stored 0 counts as none.
    static std::optional<float> LoadRecordTime(std::string_view levelName);
    // Stores a best time and flushes the store; the catalogue in memory is left as it is.
    static void SaveRecordTime(std::string_view levelName, float record);

    // Stores the result record of a new best run, encrypted, under its board name (the level's
    // scene name) and flushes the store; then the level of that scene, if the catalogue has
    // one, takes the run's score as its best time. std::invalid_argument for a record without
    // a board name.
    void SaveRecord(const Com::Quarnel::Tallyo::DTO::GameSession& record);
    // The stored result record of the level's best run; none when nothing is stored. A value
    // that cannot be decoded throws the decoder's error.
    static std::optional<Com::Quarnel::Tallyo::DTO::GameSession> LoadRecord(
        std::string_view levelName);

private:
    std::vector<std::shared_ptr<LevelItemData>> levelItems;
};

}  // namespace Orbvale
