#pragma once

#include "ui/PopulateLevels.h"

namespace Orbvale {

// The list of the levels whose best run this device keeps, to replay it.
class PopulateViewLevels : public PopulateLevels {
public:
    static void Register(Engine::ComponentRegistry& registry);

protected:
    void Populate() override;
};

}  // namespace Orbvale
