#include "ui/SaveScrollValue.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Scrollbar.h"

namespace Orbvale {

void SaveScrollValue::Register(Engine::ComponentRegistry& registry) {
    registry.Add<SaveScrollValue>("SaveScrollValue")
        .Field("overridScrollIndexName", &SaveScrollValue::overridScrollIndexName);
}

std::map<std::string, float, std::less<>>& SaveScrollValue::ScrollSaves() {
    static std::map<std::string, float, std::less<>> saves;
    return saves;
}

void SaveScrollValue::Awake() {
    scrollbar = GetScene().FindObjectOfType<Engine::Scrollbar>();
}

void SaveScrollValue::Start() {
    const auto saved = ScrollSaves().find(SaveName());
    if (saved != ScrollSaves().end()) StartRoutine(RestoreAtEndOfFrame(saved->second));
    // The engine raises the event while the old scene's objects still exist, so the bar can be
    // read; the name is taken now, while the scene is still the active one.
    sceneUnloaded =
        GetRuntime().SceneUnloaded.Subscribe([this, name = SaveName()](const Engine::Scene&) {
            if (scrollbar) ScrollSaves().insert_or_assign(name, scrollbar->GetValue());
            sceneUnloaded.Reset();
        });
}

std::string SaveScrollValue::SaveName() const {
    return overridScrollIndexName.empty() ? GetScene().GetName() : overridScrollIndexName;
}

Engine::Routine SaveScrollValue::RestoreAtEndOfFrame(float value) {
    co_await Engine::EndOfFrame{};
    if (scrollbar) scrollbar->SetValue(value);
}

}  // namespace Orbvale
