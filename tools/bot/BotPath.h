#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Orbvale::Bot {

// One point of the line the autopilot follows, with what its name asks for the way to it.
struct Waypoint {
    Engine::Vector3 position{0.0f};
    // Brake while the ball is faster than this.
    std::optional<float> maxSpeed;
    // No steering on the way (flights, launches).
    bool coast = false;
};

// The name of the object whose children are a level's way points. The game itself ignores it:
// it carries no components.
inline constexpr const char* PathObjectName = "BotPath";

// "Waypoint", optionally followed by "max <speed>" and/or "coast"; std::invalid_argument naming
// the word that is not understood.
Waypoint ParseWaypoint(const std::string& name, Engine::Vector3 position);

// The way points of the scene's BotPath in the order of its children; std::runtime_error when
// the scene has none.
std::vector<Waypoint> ReadBotPath(const Engine::Scene& scene);

}  // namespace Orbvale::Bot
