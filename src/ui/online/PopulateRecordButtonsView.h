#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "leaderboard/records/RecordTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// The month picker: "All Time", "Current Month" and the 23 calendar months before it, newest
// first, one button each made from a template under this object.
class PopulateRecordButtonsView : public Engine::Component {
public:
    static constexpr int MonthsShown = 24;

    Engine::Prefab rowTemplate;

    struct Period {
        std::string Label;
        std::uint8_t Month = 0;
        std::int16_t Year = 0;
    };

    static void Register(Engine::ComponentRegistry& registry);

    // The picker's periods at the UTC time now, labelled in the device's language.
    static std::vector<Period> Periods(const Com::Quarnel::Tallyo::DateTime& now);

    void Awake() override;
};

}  // namespace Orbvale
