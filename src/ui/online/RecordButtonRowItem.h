#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class ComponentRegistry;
class Text;
}  // namespace Engine

namespace Orbvale {

class TopScoreManager;

// One button of the month picker: the period it opens, named on its label. Month and year 0
// mean all time.
class RecordButtonRowItem : public Engine::Component {
public:
    Engine::Text* recordButton = nullptr;
    Engine::Button* pressButton = nullptr;
    std::int16_t Year = 0;
    std::uint8_t Month = 0;

    static void Register(Engine::ComponentRegistry& registry);

    std::string GetRecordButtonText() const;
    void SetRecordButtonText(std::string text);

    // Opens the period's list; nothing for a player without an online identity.
    void PressButton();

    void Awake() override;

private:
    TopScoreManager* topScoreManager = nullptr;
    Engine::Subscription clicked;
};

}  // namespace Orbvale
