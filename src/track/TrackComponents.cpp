#include "track/TrackComponents.h"

#include "track/AddedHeightTrigger.h"
#include "track/AddedVectorTrigger.h"
#include "track/AlternatePosition.h"
#include "track/AnimationTrigger.h"
#include "track/AnimationTriggerLocation.h"
#include "track/AnimationTriggerPositionValues.h"
#include "track/AnimationTriggerSpeedValue.h"
#include "track/Gun.h"
#include "track/Magnet.h"
#include "track/RotatePivotByEuler.h"
#include "track/RotateTowardsTrigger.h"
#include "track/Spinner.h"
#include "track/SpringBoard.h"

namespace Orbvale {

void RegisterTrackComponents(Engine::ComponentRegistry& registry) {
    AddedVectorTrigger::Register(registry);
    AddedHeightTrigger::Register(registry);
    RotateTowardsTrigger::Register(registry);
    RotatePivotByEuler::Register(registry);
    SpringBoard::Register(registry);
    Magnet::Register(registry);
    Spinner::Register(registry);
    AlternatePosition::Register(registry);
    Gun::Register(registry);
    AnimationTrigger::Register(registry);
    AnimationTriggerLocation::Register(registry);
    AnimationTriggerPositionValues::Register(registry);
    AnimationTriggerSpeedValue::Register(registry);
}

}  // namespace Orbvale
