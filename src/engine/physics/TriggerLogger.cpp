/*
 * Writes one info line for each enter or exit callback, with the time to two decimals, then the
 * name of the other collider's object and that of its own.
 */
#include "engine/physics/TriggerLogger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <spdlog/spdlog.h>

namespace Engine {

void TriggerLogger::OnTriggerEnter(Collider& other) {
    spdlog::info("{:.2f} s: \"{}\" entered trigger \"{}\"", GetTime().GetTime(),
                 other.GetGameObject().GetName(), GetGameObject().GetName());
}

void TriggerLogger::OnTriggerExit(Collider& other) {
    spdlog::info("{:.2f} s: \"{}\" left trigger \"{}\"", GetTime().GetTime(),
                 other.GetGameObject().GetName(), GetGameObject().GetName());
}

}  // namespace Engine
