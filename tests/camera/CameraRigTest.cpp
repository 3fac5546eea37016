/*
 * Steps the camera rig by hand in a loaded scene and checks where its root, pivot and camera end
 * up. A test places the ball, gives it a velocity and calls FollowStep, so the poses it reads
 * differ only by what the rig did. The rig keeps its turn amount from one step to the next, and a
 * fixed camera volume changes its target between steps.
 */
#include "GameSceneTest.h"
#include "ball/BallController.h"
#include "camera/FixedCameraPositionTrigger.h"
#include "camera/FollowBall.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace Orbvale::Testing {
namespace {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

constexpr float Step = Engine::Time::FixedDeltaTime;

// Where every part of the rig is.
struct RigPose {
    Vector3 rootPosition;
    Quaternion rootRotation;
    // The pivot is held in its parent's space, so a change of its own shows apart from the
    // movement of the root.
    Vector3 pivotLocalPosition;
    Quaternion pivotLocalRotation;
    Vector3 cameraPosition;
    Quaternion cameraRotation;

    static RigPose Of(const FollowBall& rig) {
        const Transform& root = rig.GetTransform();
        return {root.GetPosition(),
                root.GetRotation(),
                rig.GetPivot()->GetLocalPosition(),
                rig.GetPivot()->GetLocalRotation(),
                rig.GetCam()->GetPosition(),
                rig.GetCam()->GetRotation()};
    }
    // Compares every member exactly, with no tolerance, so even a rounding difference counts as
    // movement.
    friend bool operator==(const RigPose&, const RigPose&) = default;
};

class CameraRigTest : public GameSceneTest {
protected:
    void SetUp() override {
        RunSteps(1);  // the rig records its base placement before the first frame
        rig->GameOn(*ball);
    }
    // The ball somewhere ahead of the rig, rolling at `velocity`.
    void PlaceBall(Vector3 position, Vector3 velocity) {
        // No physics step runs between this and a direct FollowStep, so the rig sees exactly this
        // position and velocity.
        ball->GetTransform().SetPosition(position);
        ball->GetBody().SetVelocity(velocity);
    }
};

TEST_F(CameraRigTest, AStepOfZeroLengthMovesNothing) {
    PlaceBall({3.0f, 0.5f, 4.0f}, {6.0f, 0.0f, 0.0f});
    ball->SetAddedVector({0.0f, 2.0f, 0.0f});
    const RigPose before = RigPose::Of(*rig);
    rig->FollowStep(0.0f);
    EXPECT_EQ(RigPose::Of(*rig), before);
    // A full step from the same state must change the pose, or the equality above would also hold
    // for a rig that never follows.
    rig->FollowStep(Step);
    EXPECT_NE(RigPose::Of(*rig), before);
}

TEST_F(CameraRigTest, TurnsTowardTheTravelOnlyAboveTwoUnitsPerSecond) {
    struct Case {
        float speed;
        bool turns;
    };
    // The limit itself does not turn the rig: 2.0 keeps the heading and 2.5 changes it.
    for (const Case c : {Case{0.0f, false}, Case{1.5f, false}, Case{2.0f, false}, Case{2.5f, true},
                         Case{8.0f, true}}) {
        SCOPED_TRACE(c.speed);
        const Vector3 position{3.0f, 0.5f, 4.0f};
        PlaceBall(position, {c.speed, 0.0f, 0.0f});
        const Quaternion heading = rig->GetTransform().GetRotation();
        rig->FollowStep(Step);
        // It sits on the ball whatever the speed.
        EXPECT_TRUE(Engine::Approximately(rig->GetTransform().GetPosition(), position));
        EXPECT_EQ(!Engine::Approximately(rig->GetTransform().GetRotation(), heading), c.turns);
        // The cases share one rig, so the heading is put back to keep a turn in one case out of
        // the next.
        rig->GetTransform().SetRotation(heading);
    }
}

TEST_F(CameraRigTest, TurnAmountEasesInOnceAndStaysAtFullTurning) {
    PlaceBall({0.0f, 0.5f, 0.0f}, {5.0f, 0.0f, 0.0f});
    rig->FollowStep(Step);
    const float first = rig->GetCurrentTurnAmount();
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.2f);
    for (int i = 0; i < 200; ++i) rig->FollowStep(Step);
    EXPECT_NEAR(rig->GetCurrentTurnAmount(), 1.0f, 1e-3f);
    // A second run in the same scene starts with full turning.
    rig->GameOn(*ball);
    // GameOn must keep the turn amount. If it were reset, this step would give the small first
    // value again, below 0.2.
    rig->FollowStep(Step);
    EXPECT_NEAR(rig->GetCurrentTurnAmount(), 1.0f, 1e-3f);
}

TEST_F(CameraRigTest, FixedCameraVolumeTakesTheCameraAwayAndGivesItBackExactly) {
    auto& volume = Get<FixedCameraPositionTrigger>("FixedCameraVolume");
    auto& ballCollider = Get<Engine::SphereCollider>("Ball");
    const Transform& spot = runtime.GetActiveScene().FindObject("CameraSpot")->GetTransform();
    PlaceBall({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Transform& camera = *rig->GetCam();
    // The placement under the pivot is noted before the volume takes over. It is compared exactly
    // at the end, so easing back to nearly the same place would not be enough.
    const Vector3 localPosition = camera.GetLocalPosition();
    const Quaternion localRotation = camera.GetLocalRotation();

    // The trigger methods are called directly, so no physics step runs and the rig takes only the
    // steps made here.
    volume.OnTriggerEnter(ballCollider);
    ASSERT_EQ(rig->FixedPosition, &spot);
    // The ratio follows from the usual approximation of a critically damped spring. With smoothing
    // time equal to the step, x = 2, the decay is 1 / (1 + 2 + 0.48 * 4 + 0.235 * 8) = 1 / 6.8,
    // and a start at rest leaves (1 + 2) / 6.8, about 0.44 of the distance.
    const float distanceBefore = glm::distance(camera.GetPosition(), spot.GetPosition());
    rig->FollowStep(Step);
    EXPECT_EQ(camera.GetParent(), nullptr);
    // Critically damped with the step as smoothing time: 3/6.8 of the way is left each step.
    EXPECT_NEAR(glm::distance(camera.GetPosition(), spot.GetPosition()) / distanceBefore,
                3.0f / 6.8f, 1e-4f);

    volume.OnTriggerExit(ballCollider);
    EXPECT_EQ(rig->FixedPosition, nullptr);
    // Leaving the volume clears the target at once, but the camera's return to the pivot is
    // checked only after another step.
    rig->FollowStep(Step);
    EXPECT_EQ(camera.GetParent(), rig->GetPivot());
    EXPECT_EQ(camera.GetLocalPosition(), localPosition);
    EXPECT_EQ(camera.GetLocalRotation(), localRotation);
}

}  // namespace
}  // namespace Orbvale::Testing
