#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine::Testing {
namespace {

using Sequence = std::vector<std::string>;

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, CollisionBeginsStaysAndEnds) {
    Load("Contacts");
    RunSteps(100);
    const ContactRecorder& ball = Get<ContactRecorder>("Ball");
    const ContactRecorder& ground = Get<ContactRecorder>("Ground");
    // A resting ball stays in contact: no flicker of begin and end.
    EXPECT_EQ(ball.Sequence(), (Sequence{"CollisionEnter", "CollisionStay"}));
    EXPECT_EQ(ground.Sequence(), (Sequence{"CollisionEnter", "CollisionStay"}));

    const ContactEvent& enter = *ball.Of("CollisionEnter").front();
    EXPECT_EQ(enter.other, "Ground");
    ASSERT_FALSE(enter.collision.contacts.empty());
    const ContactPoint& contact = enter.collision.contacts.front();
    EXPECT_EQ(contact.thisCollider, &Get<SphereCollider>("Ball"));
    EXPECT_EQ(contact.otherCollider, &Get<BoxCollider>("Ground"));
    EXPECT_EQ(enter.collision.collider, &Get<BoxCollider>("Ground"));
    EXPECT_EQ(enter.collision.GetRigidbody(), nullptr);
    EXPECT_NEAR(contact.point.y, 0.0f, 0.03f);
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);
    EXPECT_LE(contact.separation, 0.02f);

    const ContactEvent& seen = *ground.Of("CollisionEnter").front();
    EXPECT_EQ(seen.other, "Ball");
    EXPECT_EQ(seen.step, enter.step);
    ASSERT_FALSE(seen.collision.contacts.empty());
    EXPECT_NEAR(seen.collision.contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seen.collision.contacts.front().thisCollider, &Get<BoxCollider>("Ground"));
    EXPECT_EQ(seen.collision.GetRigidbody(), &Get<Rigidbody>("Ball"));

    Object("Ball").GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    RunSteps(1);
    EXPECT_EQ(ball.Sequence(), (Sequence{"CollisionEnter", "CollisionStay", "CollisionExit"}));
    EXPECT_EQ(ground.Sequence(), (Sequence{"CollisionEnter", "CollisionStay", "CollisionExit"}));
    EXPECT_TRUE(ball.events.back().collision.contacts.empty());
    EXPECT_EQ(ball.events.back().other, "Ground");
}

// The impulse of the landing stops the fall: over the first steps of contact it adds up to the
// momentum at impact plus what gravity gave meanwhile, on the ball up, on the ground down.
TEST_F(ContactTest, ImpulseOfADropMatchesTheMomentum) {
    struct Case {
        float mass;
        float height;
    };
    for (const Case& c : {Case{2.0f, 1.0f}, Case{8.0f, 1.0f}, Case{2.0f, 4.0f}}) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << ", height " << c.height);
        Load("Contacts");
        Get<Rigidbody>("Ball").SetMass(c.mass);
        Object("Ball").GetTransform().SetPosition({0.0f, 0.5f + c.height, 0.0f});
        RunSteps(150);

        const ContactRecorder& ball = Get<ContactRecorder>("Ball");
        const ContactRecorder& ground = Get<ContactRecorder>("Ground");
        ASSERT_EQ(ball.Of("CollisionEnter").size(), 1u);
        constexpr std::size_t contactSteps = 10;
        ASSERT_GE(ball.events.size(), contactSteps);
        float impulse = 0.0f;
        for (std::size_t i = 0; i < contactSteps; ++i) {
            impulse += ball.events[i].collision.impulse.y;
            EXPECT_EQ(ground.events[i].collision.impulse, -ball.events[i].collision.impulse);
        }
        const float impactSpeed = std::sqrt(2.0f * Gravity * c.height);
        EXPECT_NEAR(impulse, c.mass * (impactSpeed + Gravity * Step * contactSteps),
                    0.05f * c.mass * impactSpeed);
        // The hit itself comes with the collision's first report.
        EXPECT_GT(ball.events.front().collision.impulse.y, 0.7f * c.mass * impactSpeed);
    }
}

TEST_F(ContactTest, TriggerReportsEnterStayExitAndLetsTheBallThrough) {
    Load("Triggers");
    RunSteps(150);
    const ContactRecorder& ball = Get<ContactRecorder>("Ball");
    const ContactRecorder& sensor = Get<ContactRecorder>("Sensor");
    EXPECT_EQ(ball.Sequence("Sensor"), (Sequence{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    EXPECT_EQ(ball.Sequence("Ground"), (Sequence{"CollisionEnter", "CollisionStay"}));
    EXPECT_LT(ball.Of("TriggerExit").front()->step, ball.Of("CollisionEnter").front()->step);
    EXPECT_EQ(sensor.Sequence(), (Sequence{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    for (const ContactEvent& event : sensor.events) EXPECT_EQ(event.other, "Ball");

    // A stay in every step between entering and leaving.
    const std::int64_t entered = sensor.Of("TriggerEnter").front()->step;
    const std::int64_t left = sensor.Of("TriggerExit").front()->step;
    const auto stays = sensor.Of("TriggerStay");
    EXPECT_EQ(static_cast<std::int64_t>(stays.size()), left - entered - 1);
    EXPECT_GE(stays.size(), 5u);

    // The ball falls as if the trigger were not there: it enters when its bottom reaches the
    // trigger's top (4.5), within the contact tolerance.
    const float fallen = 0.5f * Gravity * std::pow(static_cast<float>(entered) * Step, 2.0f);
    EXPECT_NEAR(7.0f - 0.5f - fallen, 4.5f, 0.25f);

    // Static colliders do not meet each other: the ground lies in a trigger unreported, while
    // the ball that comes to rest on the ground is in it.
    EXPECT_EQ(Get<ContactRecorder>("Ground").Sequence(),
              (Sequence{"CollisionEnter", "CollisionStay"}));
    EXPECT_EQ(Get<ContactRecorder>("GroundSensor").Sequence("Ball"),
              (Sequence{"TriggerEnter", "TriggerStay"}));
    EXPECT_EQ(Get<ContactRecorder>("GroundSensor").Sequence("Ground"), Sequence{});
}

TEST_F(ContactTest, KinematicBodyMovedThroughATriggerIsReported) {
    Load("Triggers");
    Rigidbody& body = Get<Rigidbody>("Ball");
    body.SetKinematic(true);
    for (int i = 1; i <= 60; ++i) {
        body.MovePosition({0.0f, 7.0f - 0.1f * i, 0.0f});
        RunSteps(1);
    }
    EXPECT_EQ(Get<ContactRecorder>("Sensor").Sequence(),
              (Sequence{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    // A kinematic body touching static geometry is no collision.
    EXPECT_TRUE(Get<ContactRecorder>("Ground").events.empty());
}

TEST_F(ContactTest, DisabledColliderEndsItsPairsWithoutCallbacks) {
    Load("Contacts");
    RunSteps(60);
    ContactRecorder& ground = Get<ContactRecorder>("Ground");
    ground.events.clear();
    Get<SphereCollider>("Ball").SetEnabled(false);
    RunSteps(1);
    EXPECT_TRUE(ground.events.empty());
    Get<SphereCollider>("Ball").SetEnabled(true);
    RunSteps(2);
    EXPECT_EQ(ground.Sequence(), (Sequence{"CollisionEnter", "CollisionStay"}));
}

TEST_F(ContactTest, ExceptionInACallbackEndsOnlyThatCallback) {
    struct Thrower : Component {
        void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
    };
    Load("Contacts");
    Object("Ball").AddComponent<Thrower>();
    RunSteps(100);
    EXPECT_EQ(Get<ContactRecorder>("Ball").Sequence(),
              (Sequence{"CollisionEnter", "CollisionStay"}));
    EXPECT_EQ(Get<ContactRecorder>("Ground").Sequence(),
              (Sequence{"CollisionEnter", "CollisionStay"}));
}

}  // namespace
}  // namespace Engine::Testing
