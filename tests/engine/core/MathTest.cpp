/*
 * Fixes the conventions and tolerances of the maths code: which way a positive angle turns, in
 * what order Euler angles apply, when vectors or rotations count as equal, and how a transform
 * combines with its parent.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

TEST(MathTest, RotationsFollowTheEngineConventions) {
    EXPECT_TRUE(Approximately(Euler({0, 90, 0}) * ForwardVector, RightVector)) << "yaw right";
    EXPECT_TRUE(Approximately(Euler({90, 0, 0}) * ForwardVector, -UpVector)) << "pitch down";
    EXPECT_TRUE(Approximately(Euler({0, 0, 90}) * RightVector, UpVector)) << "roll";
    // z, then x, then y: pitching forward down first, the yaw then turns a vertical vector.
    EXPECT_TRUE(Approximately(Euler({90, 90, 0}) * ForwardVector, -UpVector));

    for (const Vector3 angles : {Vector3(10, 20, 30), Vector3(350, 0, 2), Vector3(0, 270, 180)}) {
        // Rotations are compared instead of angles, because different triples can describe the
        // same rotation.
        const Vector3 back = EulerAngles(Euler(angles));
        EXPECT_TRUE(Approximately(Euler(back), Euler(angles)))
            << back.x << " " << back.y << " " << back.z;
    }
    const Vector3 look(1, 1, 0);
    EXPECT_TRUE(Approximately(LookRotation(look) * ForwardVector, Normalized(look)));
    // The forward direction alone leaves the roll open; this requires the up side to stay upwards.
    EXPECT_GT((LookRotation(look) * UpVector).y, 0.0f);
    EXPECT_TRUE(Approximately(Nlerp(IdentityRotation, Euler({0, 90, 0}), 0.5f) * ForwardVector,
                              Normalized(Vector3(1, 0, 1))));
}

TEST(MathTest, EqualityAndNormalizationThresholds) {
    EXPECT_EQ(Normalized(Vector3(3, 4, 0)), Vector3(0.6f, 0.8f, 0));
    // A vector shorter than the threshold counts as having no direction and gives zero, not a unit
    // vector made from rounding noise.
    EXPECT_EQ(Normalized(Vector3(9e-6f, 0, 0)), ZeroVector);
    // The tolerance for this vector lies between 9e-6 and 2e-5; for rotations, 0.05 degrees still
    // passes and 0.5 does not.
    EXPECT_TRUE(Approximately(Vector3(1, 0, 0), Vector3(1 + 9e-6f, 0, 0)));
    EXPECT_FALSE(Approximately(Vector3(1, 0, 0), Vector3(1 + 2e-5f, 0, 0)));
    EXPECT_TRUE(Approximately(Euler({0, 0.05f, 0}), IdentityRotation));
    EXPECT_FALSE(Approximately(Euler({0, 0.5f, 0}), IdentityRotation));
}

TEST(MathTest, TransformsComposeThroughTheirParents) {
    Runtime runtime(RuntimeOptions{TestContentDir(), std::nullopt});
    Scene& scene = runtime.GetActiveScene();
    Transform& parent = scene.CreateObject("Parent").GetTransform();
    Transform& child = scene.CreateObject("Child").GetTransform();
    parent.SetPosition({1, 0, 0});
    parent.SetRotation(Euler({0, 90, 0}));
    parent.SetLocalScale(Vector3(2));
    // false keeps the local values as they are; the default, used when detaching below, keeps the
    // world pose instead.
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    // From the inside out: (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and
    // moved by (1, 0, 0) to (3, 0, 0).
    EXPECT_TRUE(Approximately(child.GetPosition(), Vector3(3, 0, 0)));
    EXPECT_TRUE(Approximately(child.GetForward(), RightVector));
    EXPECT_TRUE(Approximately(parent.InverseTransformPoint(child.GetPosition()), Vector3(0, 0, 1)));

    child.SetParent(nullptr);
    EXPECT_TRUE(Approximately(child.GetPosition(), Vector3(3, 0, 0))) << "keeps its world pose";
    EXPECT_TRUE(Approximately(child.GetLossyScale(), Vector3(2)));
    EXPECT_THROW(parent.SetParent(&parent), std::invalid_argument);

    // The phone of the tilt tutorial rocks by changing one local Euler angle.
    child.SetLocalEulerAngles({0, 0, 2});
    child.SetLocalEulerAngles(child.GetLocalEulerAngles() + Vector3(0, 0, -4));
    // 2 minus 4 is -2, a step through zero. The rotation is compared, so it does not matter
    // whether the angle would read back as -2 or 358.
    EXPECT_TRUE(Approximately(child.GetLocalRotation(), Euler({0, 0, -2})));
}

}  // namespace
}  // namespace Engine::Testing
