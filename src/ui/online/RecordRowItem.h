#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "leaderboard/records/RecordTypes.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class ComponentRegistry;
class Text;
}  // namespace Engine

namespace Orbvale {

// One row of a top list: place, player, time and when the run started; its watch button
// replays the run.
class RecordRowItem : public Engine::Component {
public:
    Engine::Text* recordPlaceText = nullptr;
    Engine::Text* usernameText = nullptr;
    Engine::Text* scoreText = nullptr;
    Engine::Text* dateText = nullptr;
    Engine::Text* yearText = nullptr;
    Engine::Text* timeText = nullptr;
    Engine::Button* watchButton = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    // The labels as a row writes them: "12.50"; "03 Feb", "2025" and "07:05:09" (English month
    // abbreviations whatever the language, the time as stored).
    static std::string FormatScore(float seconds);
    static std::string FormatDate(const Com::Quarnel::Tallyo::DateTime& time);
    static std::string FormatYear(const Com::Quarnel::Tallyo::DateTime& time);
    static std::string FormatClock(const Com::Quarnel::Tallyo::DateTime& time);

    std::int32_t GetRecordPlace() const { return recordPlace; }
    void SetRecordPlace(std::int32_t value);
    const std::string& GetUsername() const { return userName; }
    void SetUsername(std::string value);
    float GetScore() const { return score; }
    void SetScore(float value);
    const Com::Quarnel::Tallyo::DateTime& GetStartDateTime() const { return startDateTime; }
    void SetStartDateTime(Com::Quarnel::Tallyo::DateTime value);
    Com::Quarnel::Tallyo::Guid GameSessionId;

    // Loads the list's level to replay this run.
    void ViewLevel();

    void Awake() override;

private:
    std::int32_t recordPlace = 0;
    std::string userName;
    float score = 0.0f;
    Com::Quarnel::Tallyo::DateTime startDateTime;
    Engine::Subscription clicked;
};

}  // namespace Orbvale
