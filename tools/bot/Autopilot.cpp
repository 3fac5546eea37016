#include "Autopilot.h"

#include "ball/TiltMapping.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbvale::Bot {

namespace {

Engine::Vector3 Horizontal(Engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// Pressures smaller than this are left out: they would round to nothing in a tilt file.
constexpr float SmallestPressure = 0.01f;

// The device tilt that gives `pressure`, as a tilt file stores it.
float TiltFor(float pressure) {
    if (std::fabs(pressure) < SmallestPressure) return 0.0f;
    const float tilt = TiltMapping::deadZone + std::fabs(pressure) / TiltMapping::ConvertPressure;
    return StoredAcceleration(std::copysign(tilt, pressure));
}

}  // namespace

Autopilot::Autopilot(std::vector<Waypoint> waypoints, Gains gains)
    : waypoints(std::move(waypoints)), gains(gains) {}

StepInput Autopilot::Steer(const BallView& ball) {
    if (!start) start = ball.position;
    PassReachedWaypoints(ball.position);
    // Past the last way point the ball keeps to the last line, into the finish.
    const std::size_t target = std::min(next, waypoints.size() - 1);
    const Waypoint& goal = waypoints[target];
    const Engine::Vector3 from = target == 0 ? *start : waypoints[target - 1].position;

    StepInput step;
    step.brake = goal.maxSpeed && glm::length(ball.velocity) > *goal.maxSpeed;
    if (!goal.coast) step.accelerationX = TiltFor(Pressure(ball, from, goal.position));
    return step;
}

void Autopilot::PassReachedWaypoints(Engine::Vector3 position) {
    while (next < waypoints.size()) {
        const Engine::Vector3 to = waypoints[next].position;
        const Engine::Vector3 from = next == 0 ? *start : waypoints[next - 1].position;
        const bool crossed = glm::dot(position - to, to - from) >= 0.0f;
        if (!crossed && glm::length(position - to) > ReachDistance) return;
        ++next;
    }
}

// The sideways acceleration that pulls the ball onto the line and damps its drift across it,
// as a share of what full pressure gives across the line.
float Autopilot::Pressure(const BallView& ball, Engine::Vector3 from, Engine::Vector3 to) const {
    const Engine::Vector3 along = Horizontal(to - from);
    if (glm::length(along) < 1e-3f) return 0.0f;
    const Engine::Vector3 unit = glm::normalize(along);
    const Engine::Vector3 across(unit.z, 0.0f, -unit.x);
    const float offset = glm::dot(ball.position - from, across);
    const float drift = glm::dot(ball.velocity, across);
    const float wanted = -(gains.position * offset + gains.damping * drift);
    const float perPressure = glm::dot(ball.rightAcceleration, across);
    // Moving nearly square to the line, pressure barely acts across it.
    if (std::fabs(perPressure) < 0.05f) return 0.0f;
    return std::clamp(wanted / perPressure, -1.0f, 1.0f);
}

}  // namespace Orbvale::Bot
