/*
 * Calls each animation trigger's own Register on the one registry it is given, so that type names
 * and fields stay with the trigger classes.
 */
#include "track/TrackComponents.h"

#include "track/AnimationTrigger.h"
#include "track/AnimationTriggerLocation.h"
#include "track/AnimationTriggerPositionValues.h"
#include "track/AnimationTriggerSpeedValue.h"

namespace Orbvale {

void RegisterTrackComponents(Engine::ComponentRegistry& registry) {
    AnimationTrigger::Register(registry);
    AnimationTriggerLocation::Register(registry);
    AnimationTriggerPositionValues::Register(registry);
    AnimationTriggerSpeedValue::Register(registry);
}

}  // namespace Orbvale
