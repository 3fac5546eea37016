#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <map>
#include <string>

namespace Engine {
class ComponentRegistry;
class Scrollbar;
}  // namespace Engine

namespace Orbvale {

// Remembers where a list was scrolled when its scene is left, and scrolls it back there when
// the scene is opened again. The memory lasts as long as the process.
class SaveScrollValue : public Engine::Component {
public:
    // The name the position is kept under; empty: the scene's name.
    std::string overridScrollIndexName;

    static void Register(Engine::ComponentRegistry& registry);

    // Scroll bar values by name, for the whole process.
    static std::map<std::string, float, std::less<>>& ScrollSaves();

    void Awake() override;
    void Start() override;

private:
    std::string SaveName() const;
    // After the lists of the scene have been filled in the first frame.
    Engine::Routine RestoreAtEndOfFrame(float value);

    Engine::Scrollbar* scrollbar = nullptr;
    Engine::Subscription sceneUnloaded;
};

}  // namespace Orbvale
