#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsModule.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// The headless runner's default run (300 frames of 1/60 s) shows the demo's ball rolling down
// its half-pipe into the finish.
TEST(DemoTest, BallRollsIntoTheFinish) {
    Runtime runtime(RuntimeOptions{Content::Locate(std::nullopt), std::nullopt});
    RegisterPhysics(runtime);
    runtime.LoadSceneNow("Demo");
    GameObject& finish = *runtime.GetActiveScene().FindObject("Finish");
    const ContactRecorder& recorder = finish.AddComponent<ContactRecorder>();
    for (int frame = 0; frame < 300; ++frame) runtime.RunFrame(1.0 / 60.0);
    ASSERT_FALSE(recorder.Of("TriggerEnter").empty());
    EXPECT_EQ(recorder.Of("TriggerEnter").front()->other, "Ball");
}

}  // namespace
}  // namespace Engine::Testing
