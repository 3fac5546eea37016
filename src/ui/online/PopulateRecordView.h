#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "leaderboard/records/TallyoPublicResult.h"

#include <vector>

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// The rows of a top list, made from a template under this object (a scroll view's content).
class PopulateRecordView : public Engine::Component {
public:
    Engine::Prefab rowTemplate;

    static void Register(Engine::ComponentRegistry& registry);

    // Replaces every row by one per result, in the order received; a row's place is its
    // position. std::logic_error when the template has no RecordRowItem.
    void Populate(const std::vector<Com::Quarnel::Tallyo::DTO::TallyoPublicResult>& results);
};

}  // namespace Orbvale
