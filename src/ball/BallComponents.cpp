/*
 * Gathers the registrations of the ball, spark, input and control-scheme components behind one
 * call, so a caller needs none of their headers. Each type describes itself in its own Register,
 * and a further scheme needs its line here too.
 */
#include "ball/BallComponents.h"

#include "ball/AccelerometerInput.h"
#include "ball/AdminVerifyControls.h"
#include "ball/BallController.h"
#include "ball/KeyboardControls.h"
#include "ball/LocalPlayerInput.h"
#include "ball/OnScreenControls.h"
#include "ball/SparkController.h"
#include "ball/ViewReplyControls.h"

namespace Orbvale {

void RegisterBallComponents(Engine::ComponentRegistry& registry) {
    BallController::Register(registry);
    SparkController::Register(registry);
    LocalPlayerInput::Register(registry);
    AccelerometerInput::Register(registry);
    KeyboardControls::Register(registry);
    OnScreenControls::Register(registry);
    ViewReplyControls::Register(registry);
    AdminVerifyControls::Register(registry);
}

}  // namespace Orbvale
