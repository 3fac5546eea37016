/*
 * Parses the level resource into shared records, one per line, and joins each with the best time
 * kept in the key-value store. CatalogueLine checks the column count and the numbers, so a
 * malformed line stops construction with an error that names it. Best times are stored as plain
 * floats, separately from the encrypted result records of best runs, and the two are written by
 * different methods.
 */
#include "data/Levels.h"

#include "data/CurrentPlayer.h"
#include "data/StoredRecord.h"
#include "data/Utils.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "run/StoreKeys.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace Orbvale {

namespace {

using Com::Quarnel::Tallyo::DTO::GameSession;

enum Column : std::size_t {
    LevelNumberColumn = 0,
    LevelNameColumn = 1,
    SceneNameColumn = 2,
    MusicTrackNameColumn = 3,
    MusicTrackStartTimeColumn = 4,
    HasLeaderBoardColumn = 5,
    ColumnCount = 6,
};

constexpr std::int32_t LeaderBoardFlag = 1;

std::unique_ptr<Levels>& CatalogueOfProcess() {
    static std::unique_ptr<Levels> catalogue;
    return catalogue;
}

// One line of the resource with what a parse error needs to name it.
class CatalogueLine {
public:
    CatalogueLine(const std::vector<std::string>& columns, std::size_t index)
        : columns(columns), lineNumber(index + 1) {
        if (columns.size() < ColumnCount)
            throw Error(fmt::format("has {} column(s), {} are needed", columns.size(),
                                    static_cast<std::size_t>(ColumnCount)));
    }

    const std::string& Text(Column column) const { return columns[column]; }

    template <class Number>
    Number Parse(Column column) const {
        const std::string_view text = columns[column];
        Number value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number has to fill the whole column: from_chars stops early at "12x" and rejects a
        // leading space or plus sign. It does accept "inf" and "nan" for floats, which the
        // finiteness test turns away.
        if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
            !std::isfinite(static_cast<double>(value)))
            throw Error(fmt::format("column {} \"{}\" is not a {}",
                                    static_cast<std::size_t>(column), columns[column],
                                    std::is_integral_v<Number> ? "whole number" : "number"));
        return value;
    }

private:
    std::runtime_error Error(const std::string& problem) const {
        return std::runtime_error(
            fmt::format("{}, line {}: {}", Levels::ResourcePath, lineNumber, problem));
    }

    // Held by reference, so the parsed file has to outlive the line; the constructor of Levels
    // keeps it in a local for that reason.
    const std::vector<std::string>& columns;
    std::size_t lineNumber;
};

}  // namespace

Levels& Levels::Instance() {
    std::unique_ptr<Levels>& catalogue = CatalogueOfProcess();
    if (!catalogue) catalogue = std::make_unique<Levels>(Engine::Runtime::Current().GetContent());
    return *catalogue;
}

void Levels::Forget() {
    // References from Instance() end here, while level records still held through a shared_ptr
    // live on, detached from the next catalogue.
    CatalogueOfProcess().reset();
}

Levels::Levels(const Engine::Content& content) {
    const Utils::TextFile file = Utils::LoadTextFile(content, ResourcePath);
    for (std::size_t i = 0; i < file.items.size(); ++i) {
        const CatalogueLine line(file.items[i], i);
        std::optional<std::string> nextSceneName;
        if (i + 1 < file.items.size())
            nextSceneName = CatalogueLine(file.items[i + 1], i + 1).Text(SceneNameColumn);
        const std::string& sceneName = line.Text(SceneNameColumn);
        levelItems.push_back(std::make_shared<LevelItemData>(
            line.Parse<std::int32_t>(LevelNumberColumn), line.Text(LevelNameColumn), sceneName,
            std::move(nextSceneName), line.Text(MusicTrackNameColumn),
            line.Parse<float>(MusicTrackStartTimeColumn),
            line.Parse<std::int32_t>(HasLeaderBoardColumn) == LeaderBoardFlag,
            LoadRecordTime(sceneName)));
    }
}

std::string Levels::LatestLevel() const {
    // Catalogue order decides, not the level number: with times on the first and third levels
    // only, the second one's scene is returned.
    for (const auto& level : levelItems)
        if (!level->RecordTime) return level->SceneName;
    return {};
}

std::shared_ptr<LevelItemData> Levels::GetLevelInfoData(std::string_view sceneName) const {
    for (const auto& level : levelItems)
        if (level->SceneName == sceneName) return level;
    return nullptr;
}

void Levels::RefreshRecordTimes() {
    for (const auto& level : levelItems) level->RecordTime = LoadRecordTime(level->SceneName);
}

std::optional<float> Levels::LoadRecordTime(std::string_view levelName) {
    // The fallback 0 makes a missing key look the same as a stored 0, and both mean no best time.
    const float recordTime =
        Engine::KeyValueStore::Instance().GetFloat(StoreKeys::RecordTime(levelName), 0.0f);
    if (recordTime == 0.0f) return std::nullopt;
    return recordTime;
}

void Levels::SaveRecordTime(std::string_view levelName, float record) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetFloat(StoreKeys::RecordTime(levelName), record);
    store.Save();
}

void Levels::SaveRecord(const GameSession& record) {
    // Checked before the store is touched, so a rejected record changes nothing.
    if (!record.BoardName) throw std::invalid_argument("A best run's record needs a board name");
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetString(StoreKeys::Record(*record.BoardName),
                    StoredRecord::Encode(record, CurrentPlayer::LocalKeys()));
    store.Save();
    // This updates memory only. RefreshRecordTimes reads the float that SaveRecordTime stores, so
    // without that call too, a refresh would replace this score with the older stored time.
    if (const auto level = GetLevelInfoData(*record.BoardName)) level->RecordTime = record.Score;
}

std::optional<GameSession> Levels::LoadRecord(std::string_view levelName) {
    const std::string stored =
        Engine::KeyValueStore::Instance().GetString(StoreKeys::Record(levelName));
    if (stored.empty()) return std::nullopt;
    return StoredRecord::Decode<GameSession>(stored, CurrentPlayer::LocalKeys());
}

}  // namespace Orbvale
