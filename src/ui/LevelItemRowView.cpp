/*
 * Starts a level's scene in local replay mode. The mode is set before the load, and the handler is
 * offered by name through Method, with no click subscription here.
 */
#include "ui/LevelItemRowView.h"

#include "engine/core/Runtime.h"
#include "run/SharedGameData.h"

namespace Orbvale {

void LevelItemRowView::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<LevelItemRowView>("LevelItemRowView");
    AddRowFields(type).Method("ViewLevel", &LevelItemRowView::ViewLevel);
}

void LevelItemRowView::ViewLevel() {
    SharedGameData::Instance().Mode = GameMode::ViewLocalStage;
    GetTime().SetTimeScale(1.0f);
    GetRuntime().LoadScene(SceneName);
}

}  // namespace Orbvale
