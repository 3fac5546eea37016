#pragma once

#include "BotPath.h"
#include "app/RunInput.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Orbvale::Bot {

// How hard the autopilot pulls the ball back onto its line: acceleration asked per unit of
// sideways distance and per unit of sideways speed.
struct Gains {
    float position = 1.0f;
    float damping = 1.5f;
};

// What the autopilot sees of the ball before a step.
struct BallView {
    Engine::Vector3 position{0.0f};
    Engine::Vector3 velocity{0.0f};
    // The acceleration that full right pressure gives in this step, by the game's own steering
    // rule (zero in the air).
    Engine::Vector3 rightAcceleration{0.0f};
};

// Steers a ball along the straight lines between way points, one step at a time: the first
// line starts where the ball is at its first step. A way point counts as passed once the ball
// crosses the plane through it square to its line, or comes near it.
class Autopilot {
public:
    static constexpr float ReachDistance = 1.5f;

    Autopilot(std::vector<Waypoint> waypoints, Gains gains);

    // The input for the coming step; moves on past the way points the ball has passed.
    StepInput Steer(const BallView& ball);

    std::size_t GetReached() const { return next; }
    std::size_t GetWaypointCount() const { return waypoints.size(); }

private:
    void PassReachedWaypoints(Engine::Vector3 position);
    float Pressure(const BallView& ball, Engine::Vector3 from, Engine::Vector3 to) const;

    std::vector<Waypoint> waypoints;
    Gains gains;
    std::optional<Engine::Vector3> start;
    std::size_t next = 0;
};

}  // namespace Orbvale::Bot
