#include "track/AddedHeightTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

// The offset itself is derived from the height, so scene files cannot set it.
void AddedHeightTrigger::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AddedHeightTrigger>("AddedHeightTrigger")
        .Field("addedHeight", &AddedHeightTrigger::addedHeight)
        .Field("LookAtBall", &AddedHeightTrigger::LookAtBall);
}

void AddedHeightTrigger::Start() {
    addedVector = Engine::Vector3{0.0f, addedHeight, 0.0f};
}

}  // namespace Orbvale
