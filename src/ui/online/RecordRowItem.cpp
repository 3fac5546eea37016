/*
 * Shows one result of a top list and opens its recorded session. Each setter keeps the raw value
 * and writes the formatted text to its label, while ViewLevel hands the session id to the next
 * scene through SharedGameData.
 */
#include "ui/online/RecordRowItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "run/SharedGameData.h"
#include "ui/online/Widgets.h"

#include <fmt/format.h>

#include <utility>

namespace Orbvale {

namespace {

// Fixed English abbreviations, the same in every language of the device.
constexpr const char* InvariantMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void RecordRowItem::Register(Engine::ComponentRegistry& registry) {
    registry.Add<RecordRowItem>("RecordRowItem")
        .Field("recordPlaceText", &RecordRowItem::recordPlaceText)
        .Field("usernameText", &RecordRowItem::usernameText)
        .Field("scoreText", &RecordRowItem::scoreText)
        .Field("dateText", &RecordRowItem::dateText)
        .Field("yearText", &RecordRowItem::yearText)
        .Field("timeText", &RecordRowItem::timeText)
        .Field("watchButton", &RecordRowItem::watchButton)
        .Method("ViewLevel", &RecordRowItem::ViewLevel);
}

std::string RecordRowItem::FormatScore(float seconds) {
    // Always two decimals, so 12.5 becomes "12.50".
    return fmt::format("{:.2f}", seconds);
}

std::string RecordRowItem::FormatDate(const Com::Quarnel::Tallyo::DateTime& time) {
    // Months count from 1 and the table from 0, so month 3 reads entry 2: the 7th of March gives
    // "07 Mar". The month must lie in 1 to 12.
    return fmt::format("{:02} {}", time.Day(), InvariantMonths[time.Month() - 1]);
}

std::string RecordRowItem::FormatYear(const Com::Quarnel::Tallyo::DateTime& time) {
    return fmt::format("{:04}", time.Year());
}

std::string RecordRowItem::FormatClock(const Com::Quarnel::Tallyo::DateTime& time) {
    // A 24-hour clock if the hour runs from 0 to 23; 9:05:03 gives "09:05:03".
    return fmt::format("{:02}:{:02}:{:02}", time.Hour(), time.Minute(), time.Second());
}

void RecordRowItem::SetRecordPlace(std::int32_t value) {
    recordPlace = value;
    SetLabel(recordPlaceText, std::to_string(value));
}

void RecordRowItem::SetUsername(std::string value) {
    userName = std::move(value);
    SetLabel(usernameText, userName);
}

void RecordRowItem::SetScore(float value) {
    score = value;
    SetLabel(scoreText, FormatScore(value));
}

void RecordRowItem::SetStartDateTime(Com::Quarnel::Tallyo::DateTime value) {
    // One value feeds three labels, so date, year and time cannot disagree.
    startDateTime = value;
    SetLabel(dateText, FormatDate(value));
    SetLabel(yearText, FormatYear(value));
    SetLabel(timeText, FormatClock(value));
}

void RecordRowItem::ViewLevel() {
    SharedGameData& shared = SharedGameData::Instance();
    // Mode and session id are set before the scene loads, so they are in place when it starts.
    shared.Mode = GameMode::ViewOnlineStage;
    shared.ViewGameSessionId = GameSessionId;
    // The viewed session starts at normal speed, whatever time scale was in force before.
    GetTime().SetTimeScale(1.0f);
    GetRuntime().LoadScene(shared.OnlineBoardName);
}

void RecordRowItem::Awake() {
    if (watchButton) clicked = watchButton->Clicked.Subscribe([this] { ViewLevel(); });
}

}  // namespace Orbvale
