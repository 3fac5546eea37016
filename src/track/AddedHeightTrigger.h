#pragma once

#include "track/AddedVectorTrigger.h"

namespace Orbvale {

// An added-vector trigger that only lifts the camera pivot, by `addedHeight` units.
class AddedHeightTrigger : public AddedVectorTrigger {
public:
    float addedHeight = 5.0f;

    static void Register(Engine::ComponentRegistry& registry);

    void Start() override;
};

}  // namespace Orbvale
