/*
 * Rebuilds a top list from scratch on each call, removing the old rows and then filling one new
 * row per result.
 */
#include "ui/online/PopulateRecordView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "ui/online/RecordRowItem.h"

#include <stdexcept>

namespace Orbvale {

void PopulateRecordView::Register(Engine::ComponentRegistry& registry) {
    registry.Add<PopulateRecordView>("PopulateRecordView")
        .Field("rowTemplate", &PopulateRecordView::rowTemplate);
}

void PopulateRecordView::Populate(
    const std::vector<Com::Quarnel::Tallyo::DTO::TallyoPublicResult>& results) {
    Engine::Scene& scene = GetScene();
    Engine::Transform& list = GetTransform();
    // Counting upwards relies on Destroy leaving the child in the list during the loop; if
    // children were removed at once, every other row would be skipped.
    for (std::size_t i = 0; i < list.GetChildCount(); ++i)
        scene.Destroy(list.GetChild(i).GetGameObject());
    // No results leave the list empty.
    for (std::size_t i = 0; i < results.size(); ++i) {
        auto* row = scene.Instantiate(rowTemplate, &list).GetComponent<RecordRowItem>();
        if (!row)
            throw std::logic_error("PopulateRecordView: the row template \"" +
                                   rowTemplate.GetPath() + "\" has no RecordRowItem");
        const auto& result = results[i];
        // Places start at 1, so results[0] gets place 1. Equal scores still get different places.
        row->SetRecordPlace(static_cast<std::int32_t>(i + 1));
        row->SetUsername(result.UserName.value_or(""));
        row->SetScore(result.Score);
        row->SetStartDateTime(result.StartTime);
        // The row needs this id to open the session when its watch button is pressed.
        row->GameSessionId = result.GameSessionId;
    }
}

}  // namespace Orbvale
