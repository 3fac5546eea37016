#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PoseHistory.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Moves its object one unit along x in every fixed step, or in every frame.
class Mover : public Component {
public:
    bool perFrame = false;
    void FixedUpdate() override {
        if (!perFrame) GetTransform().Translate({1.0f, 0.0f, 0.0f}, Space::World);
    }
    void Update() override {
        if (perFrame) GetTransform().Translate({1.0f, 0.0f, 0.0f}, Space::World);
    }
};

class PoseHistoryTest : public ::testing::Test {
protected:
    PoseHistoryTest() : runtime(RuntimeOptions{ORBVALE_RENDER_TEST_CONTENT_DIR, std::nullopt}) {
        runtime.AddSceneSystem([](Scene& scene) { return std::make_unique<PoseHistory>(scene); });
        runtime.LoadSceneNow("Empty");
    }

    Camera& AddMovingCamera(bool perFrame) {
        GameObject& object = runtime.GetActiveScene().CreateObject("Camera");
        object.AddComponent<Mover>().perFrame = perFrame;
        return object.AddComponent<Camera>();
    }

    float DrawnX() { return BuildRenderFrame(runtime.GetActiveScene()).view.cameraToWorld[3].x; }

    Runtime runtime;
};

TEST_F(PoseHistoryTest, DrawsBetweenTheLastTwoFixedSteps) {
    Camera& camera = AddMovingCamera(false);
    struct Case {
        double frameTime;
        float drawnX;  // the camera stands at the number of steps run so far
    };
    // Frames of 5 ms: four per step. Until a second step has run there is nothing to
    // interpolate from, and the camera is drawn where it is.
    const Case cases[] = {{0.005, 0.0f},  {0.005, 0.0f}, {0.005, 0.0f},  {0.005, 1.0f},
                          {0.005, 1.0f},  {0.005, 1.0f}, {0.005, 1.0f},  {0.005, 1.0f},
                          {0.005, 1.25f}, {0.005, 1.5f}, {0.005, 1.75f}, {0.005, 2.0f},
                          {0.045, 4.25f}};
    for (const Case& c : cases) {
        runtime.RunFrame(c.frameTime);
        SCOPED_TRACE(testing::Message() << "at " << runtime.GetTime().GetTime() << " s");
        EXPECT_NEAR(DrawnX(), c.drawnX, 1e-4f);
    }
    // The simulation itself never sees the drawn pose.
    EXPECT_FLOAT_EQ(camera.GetTransform().GetPosition().x, 5.0f);
}

TEST_F(PoseHistoryTest, AnObjectMovedOutsideTheFixedStepsIsDrawnWhereItIs) {
    AddMovingCamera(true);
    for (int frame = 1; frame <= 7; ++frame) {
        runtime.RunFrame(0.007);
        EXPECT_FLOAT_EQ(DrawnX(), static_cast<float>(frame));
    }
}

}  // namespace
}  // namespace Engine
