/*
 * Runs the Ball prefab and the camera rig in the floor scene that GameSceneTest loads. Each ball
 * test instantiates the prefab beside the scene's own ball, starts it with GameOn and advances the
 * physics in fixed steps. Sparks are found by name among the scene's root objects, so their number
 * can be followed while the ball brakes and after it stops.
 */
#include "GameSceneTest.h"
#include "ball/BallController.h"
#include "ball/SparkController.h"
#include "camera/FollowBall.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace Orbvale::Testing {
namespace {

class BallPrefabTest : public GameSceneTest {
protected:
    BallController& MakeShippedBall(Engine::Vector3 position) {
        Engine::GameObject& object = runtime.GetActiveScene().Instantiate(
            runtime.LoadPrefab("Ball"), position, Engine::IdentityRotation);
        return *object.GetComponent<BallController>();
    }
    // Counts afresh on each call and looks at root objects alone, so a spark parented to another
    // object would not be counted.
    int SparkCount() {
        int count = 0;
        for (Engine::GameObject* root : runtime.GetActiveScene().GetRootObjects())
            if (root->GetName() == "Spark") ++count;
        return count;
    }
};

TEST_F(BallPrefabTest, ShippedBallWaitsKinematicUntilTheRunAndStopsAtTheFinish) {
    BallController& shipped = MakeShippedBall({5.0f, 3.0f, 5.0f});
    EXPECT_TRUE(shipped.GetGameObject().CompareTag("Player"));
    EXPECT_NE(shipped.GetComponent<Engine::SphereCollider>(), nullptr);
    ASSERT_TRUE(shipped.GetBody().IsKinematic());
    // A second without GameOn: a kinematic body ignores gravity, so the height must still be 3.
    RunSteps(StepsPerSecond);
    EXPECT_FLOAT_EQ(shipped.GetTransform().GetPosition().y, 3.0f);

    shipped.GameOn();
    EXPECT_EQ(shipped.GetBody().GetCollisionDetectionMode(),
              Engine::CollisionDetectionMode::Continuous);
    // After GameOn a second is enough to fall from 3 and land, which the height and the contact
    // both confirm.
    RunSteps(StepsPerSecond);
    EXPECT_LT(shipped.GetTransform().GetPosition().y, 1.0f);
    EXPECT_TRUE(shipped.IsTouching());

    shipped.OnFinish();
    EXPECT_TRUE(shipped.GetBody().IsKinematic());
    EXPECT_EQ(shipped.GetBody().GetCollisionDetectionMode(),
              Engine::CollisionDetectionMode::Discrete);
}

TEST_F(BallPrefabTest, BrakingOnTheGroundThrowsSparksThatGoWhenTheyAreSpent) {
    // Starting at 0.6 puts the ball just over the floor, so ten steps (0.2 s) suffice to land.
    // Contact is asserted first because braking takes effect on the ground only.
    BallController& shipped = MakeShippedBall({5.0f, 0.6f, 5.0f});
    shipped.GameOn();
    RunSteps(10);
    ASSERT_TRUE(shipped.IsTouching());
    shipped.SetBraking(true);
    RunSteps(5);
    EXPECT_GE(SparkCount(), 4);
    shipped.SetBraking(false);
    // Two seconds without braking must outlast every spark already thrown.
    RunSteps(2 * StepsPerSecond);
    EXPECT_EQ(SparkCount(), 0);
}

// However fast and long the ball brakes, its sparks stay few and small beside the ball.
TEST_F(BallPrefabTest, LongHardBrakingKeepsItsSparksFewAndSmall) {
    BallController& shipped = MakeShippedBall({5.0f, 0.6f, 5.0f});
    shipped.GameOn();
    RunSteps(10);
    ASSERT_TRUE(shipped.IsTouching());
    shipped.SetBraking(true);
    // The velocity is set again before each step, since braking would otherwise slow the ball and
    // ease the load on the limit. The limit is checked after every step, not just at the end.
    for (int step = 0; step < StepsPerSecond; ++step) {
        // Fast across the floor: sparks half as large as this speed would be three balls wide.
        shipped.GetBody().SetVelocity({4.0f, 0.0f, 4.0f});
        RunSteps(1);
        EXPECT_LE(SparkCount(), BallController::MaxSparksAlive);
    }
    int sparks = 0;
    for (Engine::GameObject* root : runtime.GetActiveScene().GetRootObjects()) {
        if (root->GetName() != "Spark") continue;
        ++sparks;
        // Each particle is measured against the maxSize of its own spark's controller.
        for (const auto& particle : root->GetComponent<Engine::ParticleSystem>()->GetParticles())
            EXPECT_LE(particle.size, root->GetComponent<SparkController>()->maxSize);
    }
    // A lower bound as well, because the limits above would also hold if no sparks were thrown at
    // all.
    EXPECT_GE(sparks, BallController::MaxSparksAlive / 2) << "braking still throws sparks";
}

TEST_F(BallPrefabTest, ShippedRigGuardsItsCamera) {
    EXPECT_NE(rig->protectCameraFromWallClip, nullptr);
    EXPECT_NE(rig->GetCam(), nullptr);
    EXPECT_EQ(rig->GetCam()->GetParent(), rig->GetPivot());
}

}  // namespace
}  // namespace Orbvale::Testing
