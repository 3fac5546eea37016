#include "Autopilot.h"
#include "BotPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orbvale::Bot {
namespace {

TEST(BotPath, WaypointNamesCarryTheirWords) {
    struct Case {
        const char* name;
        std::optional<float> maxSpeed;
        bool coast;
    } cases[] = {{"Waypoint", {}, false},
                 {"Waypoint max 8", 8.0f, false},
                 {"Waypoint coast max 3.5", 3.5f, true},
                 {"Waypoint  coast", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Waypoint point = ParseWaypoint(c.name, {1, 2, 3});
        EXPECT_EQ(point.maxSpeed, c.maxSpeed);
        EXPECT_EQ(point.coast, c.coast);
        EXPECT_EQ(point.position, Engine::Vector3(1, 2, 3));
    }
    for (const char* bad :
         {"Point", "", "Waypoint max", "Waypoint max -1", "Waypoint max 2x", "Waypoint fast"})
        EXPECT_THROW(ParseWaypoint(bad, {}), std::invalid_argument) << bad;
}

// A straight line along +z from the origin; full right pressure accelerates towards +x.
class AutopilotTest : public ::testing::Test {
protected:
    static BallView At(Engine::Vector3 position, Engine::Vector3 velocity = {0, 0, 5}) {
        return {position, velocity, {1.75f, 0, 0}};
    }
    static std::vector<Waypoint> Line(const std::string& lastName = "Waypoint") {
        return {ParseWaypoint("Waypoint", {0, 0, 20}), ParseWaypoint(lastName, {0, 0, 40})};
    }
};

TEST_F(AutopilotTest, PullsTheBallBackOntoItsLineAndDampsItsDrift) {
    Autopilot pilot(Line(), {1.0f, 1.5f});
    EXPECT_EQ(pilot.Steer(At({0, 0, 0})).accelerationX, 0.0f) << "on the line, nothing to do";
    // Two units to the right of the line: steer left (negative tilt), beyond the dead zone.
    EXPECT_LT(pilot.Steer(At({2, 0, 1})).accelerationX, -0.1f);
    // Left of the line but already drifting back fast enough: the damping steers against it.
    EXPECT_LT(pilot.Steer(At({-0.5f, 0, 2}, {3, 0, 5})).accelerationX, -0.1f);
    // Far off: full pressure, as a tilt file stores it.
    EXPECT_FLOAT_EQ(pilot.Steer(At({-30, 0, 3})).accelerationX, 0.3f);
}

TEST_F(AutopilotTest, MovesOnOnceTheBallCrossesAWaypointsPlane) {
    Autopilot pilot(Line(), {});
    pilot.Steer(At({0, 0, 0}));
    pilot.Steer(At({5, 0, 19.9f}));
    EXPECT_EQ(pilot.GetReached(), 0u) << "short of the plane and farther than reach";
    pilot.Steer(At({5, 0, 20.1f}));
    EXPECT_EQ(pilot.GetReached(), 1u) << "past the plane, however far to the side";
    pilot.Steer(At({0, 0, 38.8f}));
    EXPECT_EQ(pilot.GetReached(), 2u) << "within reach of the last";
}

TEST_F(AutopilotTest, WaypointWordsBrakeAndCoast) {
    Autopilot braking(Line("Waypoint max 6"), {});
    braking.Steer(At({0, 0, 0}));
    EXPECT_FALSE(braking.Steer(At({0, 0, 25}, {0, 0, 5})).brake);
    EXPECT_TRUE(braking.Steer(At({0, 0, 26}, {0, 0, 7})).brake);

    Autopilot coasting(Line("Waypoint coast"), {});
    coasting.Steer(At({0, 0, 0}));
    const StepInput flight = coasting.Steer(At({10, 0, 25}));
    EXPECT_EQ(flight.accelerationX, 0.0f);
    EXPECT_FALSE(flight.brake);
}

}  // namespace
}  // namespace Orbvale::Bot
