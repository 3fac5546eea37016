/*
 * Checks the arithmetic behind steering, braking and tilt control with tables of inputs and
 * expected results. Steering pushes, braked spins and tilt pressures each come from a single call.
 * The tilt average builds up over several calls, so each of its cases gets an object of its own
 * and feeds it samples in order.
 */
#include "ball/Steering.h"
#include "ball/TiltMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace Orbvale {
namespace {

using Engine::Vector3;

// A unit vector along +z, so the z of a unit travel direction is directly its alignment with the
// camera.
constexpr Vector3 AwayFromCamera{0.0f, 0.0f, 1.0f};

TEST(SteeringRules, PushDependsOnPressureTravelAndCamera) {
    // Below an alignment of 0.4 the push is mirrored. Travel across the view along +x has
    // alignment 0, so its push points to +z instead of -z. The travel with z = 0.4 is still of
    // unit length (0.84 + 0.16 = 1) and sits on the limit, where the sign is kept.
    struct Case {
        const char* name;
        Vector3 cameraForward;
        Vector3 movingDirection;
        float pressure;
        Vector3 direction;
        float speed;
    };
    // With 0.8 upwards this makes a unit vector (0.64 + 0.36 = 1). The expected direction keeps
    // the length 0.6 and is not normalised, so the slope weakens the push through the direction
    // while the speed stays 7.
    const float steepHorizontal = 0.6f;
    const std::vector<Case> cases{
        {"right, travelling away", AwayFromCamera, {0, 0, 1}, 1.0f, {1, 0, 0}, 7.0f},
        {"half left, travelling away", AwayFromCamera, {0, 0, 1}, -0.5f, {-1, 0, 0}, 3.5f},
        {"right, travelling towards the camera: mirrored",
         AwayFromCamera,
         {0, 0, -1},
         1.0f,
         {1, 0, 0},
         7.0f},
        {"right, travelling across: mirrored", AwayFromCamera, {1, 0, 0}, 1.0f, {0, 0, 1}, 7.0f},
        {"alignment exactly 0.4 keeps the sign",
         AwayFromCamera,
         {0.0f, std::sqrt(0.84f), 0.4f},
         1.0f,
         {0.4f, 0, 0},
         7.0f},
        {"steep slope weakens the push",
         AwayFromCamera,
         {0.0f, 0.8f, steepHorizontal},
         1.0f,
         {steepHorizontal, 0, 0},
         7.0f},
        {"a ball at rest is not pushed", AwayFromCamera, {0, 0, 0}, 1.0f, {0, 0, 0}, 7.0f},
        {"no pressure, no push", AwayFromCamera, {0, 0, 1}, 0.0f, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Steering::Push push =
            Steering::SidewaysPush(c.cameraForward, c.movingDirection, c.pressure);
        EXPECT_FLOAT_EQ(push.speed, c.speed);
        EXPECT_NEAR(push.direction.x, c.direction.x, 1e-6f);
        // Compared exactly, because a push must have no vertical part, even when the ball travels
        // up a slope.
        EXPECT_EQ(push.direction.y, 0.0f);
        EXPECT_NEAR(push.direction.z, c.direction.z, 1e-6f);
    }
}

TEST(SteeringRules, BrakeTakesOneRadianPerStepAboveTen) {
    struct Case {
        float spin;
        float braked;
    };
    // The step is a full 1 even just above the limit, so 10.5 goes to 9.5 and not to 10. Exactly
    // 10 is left alone, in both directions.
    const std::vector<Case> cases{{10.5f, 9.5f},    {9.5f, 9.5f},   {-10.5f, -9.5f}, {10.0f, 10.0f},
                                  {-10.0f, -10.0f}, {25.0f, 24.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        EXPECT_FLOAT_EQ(Steering::GetBrakingAngularVelocity(c.spin), c.braked);
    }
    // Each axis is braked on its own: x and y lose one radian towards zero, while z is under the
    // limit and stays.
    const Vector3 braked = Steering::BrakeSpin({10.5f, -30.0f, 2.0f});
    EXPECT_FLOAT_EQ(braked.x, 9.5f);
    EXPECT_FLOAT_EQ(braked.y, -29.0f);
    EXPECT_FLOAT_EQ(braked.z, 2.0f);
}

TEST(TiltMapping, TiltBecomesPressureBeyondTheDeadZone) {
    struct Case {
        float acceleration;
        float pressure;
    };
    // The expected values follow (|a| - 0.1) / 0.2, capped at 1 and given the sign of the tilt:
    // 0.2 yields 0.5 and 0.3 yields 1. NaN has to become 0.
    const std::vector<Case> cases{
        {0.0f, 0.0f},
        {0.05f, 0.0f},
        {0.1f, 0.0f},
        {-0.1f, 0.0f},
        {0.2f, 0.5f},
        {-0.2f, -0.5f},
        {0.3f, 1.0f},
        {-0.3f, -1.0f},
        {0.9f, 1.0f},
        {-2.0f, -1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceleration);
        const float pressure = TiltMapping::Pressure(c.acceleration);
        EXPECT_NEAR(pressure, c.pressure, 1e-6f);
        // The input refuses anything beyond full pressure, by a hair or not.
        EXPECT_LE(std::fabs(pressure), 1.0f);
    }
}

TEST(TiltMapping, IndicatorAveragesFiveSamplesOfOneSide) {
    struct Case {
        const char* name;
        std::vector<float> samples;
        // The average reported after each sample, if any.
        std::vector<std::optional<float>> averages;
    };
    const std::optional<float> none;
    // In the last case the first left sample discards the three right ones, so the average comes
    // with the fifth left sample, at index 7. Each list of averages must be as long as its
    // samples, since one index reads both.
    const std::vector<Case> cases{
        {"five on the right", {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {none, none, none, none, 0.6f}},
        {"a new set starts after five",
         {1, 1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
         {none, none, none, none, 1.0f, none, none, none, none, 0.5f}},
        {"a change of side starts again; five on the new side",
         {0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f},
         {none, none, none, none, none, none, none, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiltSmoothing smoothing;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            const std::optional<float> average = smoothing.Add(c.samples[i]);
            // This has to stop the test on a mismatch, because the expected average is
            // dereferenced below and may be empty.
            ASSERT_EQ(average.has_value(), c.averages[i].has_value()) << "sample " << i;
            if (average) {
                EXPECT_NEAR(*average, *c.averages[i], 1e-6f) << "sample " << i;
            }
        }
    }
}

}  // namespace
}  // namespace Orbvale
