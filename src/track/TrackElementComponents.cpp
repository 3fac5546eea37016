/*
 * Passes one registry to the Register function of each track element. This list decides only which
 * types are added; their scene-file names and fields, such as Spinner's direction and speed, are
 * set in the classes themselves.
 */
#include "track/TrackElementComponents.h"

#include "track/AddedHeightTrigger.h"
#include "track/AddedVectorTrigger.h"
#include "track/AlternatePosition.h"
#include "track/Gun.h"
#include "track/Magnet.h"
#include "track/RotatePivotByEuler.h"
#include "track/RotateTowardsTrigger.h"
#include "track/Spinner.h"
#include "track/SpringBoard.h"

namespace Orbvale {

void RegisterTrackElementComponents(Engine::ComponentRegistry& registry) {
    AddedVectorTrigger::Register(registry);
    AddedHeightTrigger::Register(registry);
    RotateTowardsTrigger::Register(registry);
    RotatePivotByEuler::Register(registry);
    SpringBoard::Register(registry);
    Magnet::Register(registry);
    Spinner::Register(registry);
    AlternatePosition::Register(registry);
    Gun::Register(registry);
}

}  // namespace Orbvale
