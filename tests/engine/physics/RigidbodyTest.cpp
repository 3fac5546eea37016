/*
 * Checks how a rigid body moves by loading a small scene, running whole fixed steps and comparing
 * velocities and positions with values worked out by hand. Objects are looked up by name in the
 * active scene, so each test loads its scene before it asks for a body. The expected values are
 * built from the shared gravity and step constants and follow a change to either.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine::Testing {
namespace {

class RigidbodyTest : public PhysicsTest {};

// A solid ball rolling without slipping accelerates at 5/7 g sin(angle) down the slope, and
// spins at its speed over its radius.
TEST_F(RigidbodyTest, BallRollsDownSlopes) {
    struct Case {
        const char* scene;
    };
    for (const Case& c : {Case{"SlopeBox"}, Case{"SlopeRamp"}}) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        const Transform& start = Object("Start").GetTransform();
        const Vector3 normal = start.GetUp();
        const Vector3 downhill = start.GetForward();
        constexpr float radius = 0.5f;
        Transform& ball = Object("Ball").GetTransform();
        // The ball's centre starts one radius plus 0.001 along the slope's normal, so it begins
        // just clear of the surface. `from` leaves the gap out, and the 0.02 allowed along the
        // normal below covers it.
        ball.SetPosition(start.GetPosition() + normal * (radius + 0.001f));
        const Vector3 from = start.GetPosition() + normal * radius;

        constexpr int steps = 100;
        RunSteps(steps);

        const float seconds = steps * Step;
        // The forward axis has unit length, so its negated y is the sine of the slope's angle: a
        // forward with y = -0.5 means 30 degrees and a sine of 0.5.
        const float sine = -downhill.y;
        const float expected = 0.5f * (5.0f / 7.0f) * Gravity * sine * seconds * seconds;
        const Vector3 moved = ball.GetPosition() - from;
        EXPECT_NEAR(glm::dot(moved, downhill), expected, 0.03f * expected);
        EXPECT_NEAR(glm::dot(moved, normal), 0.0f, 0.02f);
        const Rigidbody& body = Get<Rigidbody>("Ball");
        EXPECT_NEAR(glm::length(body.GetAngularVelocity()) * radius,
                    glm::length(body.GetVelocity()), 0.03f * glm::length(body.GetVelocity()));
    }
}

TEST_F(RigidbodyTest, ForceActsOverTheComingStepAndImpulseAtOnce) {
    Load("Free");
    Rigidbody& body = Get<Rigidbody>("Body");
    RunSteps(10);
    EXPECT_NEAR(body.GetVelocity().y, -Gravity * 10 * Step, 1e-4f);

    const Vector3 before = body.GetVelocity();
    body.AddForce({4.0f, 0.0f, 0.0f});
    body.AddForce({2.0f, 0.0f, 0.0f});
    // Forces are only gathered here and take effect in the next step, so the velocity must still
    // be exactly the old one.
    EXPECT_EQ(body.GetVelocity(), before);
    RunSteps(1);
    // The two forces add up to 6, and the expected value divides by a mass of 2: an acceleration
    // of 3 over one step.
    EXPECT_NEAR(body.GetVelocity().x, 6.0f / 2.0f * Step, 1e-6f);
    RunSteps(1);
    EXPECT_NEAR(body.GetVelocity().x, 6.0f / 2.0f * Step, 1e-6f) << "a force lasts one step";

    body.AddForce({0.0f, 0.0f, 3.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body.GetVelocity().z, 1.5f, 1e-6f);
}

TEST_F(RigidbodyTest, DragSlowsByItsFactorEachStep) {
    Load("Free");
    PhysicsWorld::Of(ActiveScene()).SetGravity(ZeroVector);
    Rigidbody& body = Get<Rigidbody>("Body");
    body.SetDrag(1.0f);
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    RunSteps(1);
    // The drag divides the velocity instead of subtracting from it. For a step of 0.02 that gives
    // 9.804, against 9.8 for a factor of 1 - Step, a gap wider than the tolerance.
    EXPECT_NEAR(body.GetVelocity().x, 10.0f / (1.0f + Step), 1e-3f);
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedAfterEachStep) {
    struct Case {
        float maxAngularVelocity;
        float expected;
    };
    for (const Case& c : {Case{Rigidbody::DefaultMaxAngularVelocity, 7.0f}, Case{1000.0f, 20.0f}}) {
        Load("Free");
        Rigidbody& body = Get<Rigidbody>("Body");
        EXPECT_EQ(body.GetMaxAngularVelocity(), Rigidbody::DefaultMaxAngularVelocity);
        body.SetMaxAngularVelocity(c.maxAngularVelocity);
        body.SetAngularVelocity({0.0f, 20.0f, 0.0f});
        RunSteps(1);
        EXPECT_NEAR(glm::length(body.GetAngularVelocity()), c.expected, 0.02f);
    }
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndForces) {
    Load("Free");
    Rigidbody& body = Get<Rigidbody>("Body");
    body.SetKinematic(true);
    body.AddForce({0.0f, 100.0f, 0.0f});
    body.AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    RunSteps(10);
    EXPECT_EQ(Object("Body").GetTransform().GetPosition(), (Vector3{0.0f, 100.0f, 0.0f}));

    // The forces given while kinematic must be dropped, not saved up: an upward impulse kept until
    // now would lift the body above 100 instead of letting it fall.
    body.SetKinematic(false);
    RunSteps(1);
    EXPECT_LT(Object("Body").GetTransform().GetPosition().y, 100.0f);
}

// MovePosition gives the kinematic body the velocity of its motion, so friction carries what
// rests on it; moving the Transform instead only places it.
TEST_F(RigidbodyTest, KinematicMoveCarriesWhatRestsOnIt) {
    Load("Kinematic");
    RunSteps(10);
    Rigidbody& platform = Get<Rigidbody>("Platform");
    const Vector3 crateStart = Object("Crate").GetTransform().GetPosition();
    constexpr int steps = 50;
    constexpr float speed = 1.0f;
    for (int i = 1; i <= steps; ++i) {
        // Each target is where the platform should be at the end of the coming step, hence the
        // count from 1. Working it out from i keeps rounding errors from adding up.
        platform.MovePosition({speed * Step * i, 0.0f, 0.0f});
        RunSteps(1);
    }
    EXPECT_NEAR(Object("Platform").GetTransform().GetPosition().x, speed * Step * steps, 1e-5f);
    EXPECT_NEAR(platform.GetVelocity().x, speed, 1e-3f);
    const Vector3 crateMoved = Object("Crate").GetTransform().GetPosition() - crateStart;
    // The crate starts at rest and friction has to bring it up to speed, so it may lag a little
    // behind the platform.
    EXPECT_NEAR(crateMoved.x, speed * Step * steps, 0.1f);
    EXPECT_NEAR(crateMoved.y, 0.0f, 0.01f);

    Object("Platform").GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    RunSteps(1);
    EXPECT_EQ(Object("Platform").GetTransform().GetPosition(), (Vector3{5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(platform.GetVelocity(), ZeroVector);
}

}  // namespace
}  // namespace Engine::Testing
