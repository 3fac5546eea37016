#include "WindowTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace Engine::Testing {
namespace {

// Where a world point lands in the picture, through the scene's camera.
glm::ivec2 PixelOf(const Camera& camera, Vector3 world, int width, int height) {
    const glm::mat4 viewProjection =
        camera.GetProjectionMatrix(static_cast<float>(width) / height) *
        Camera::ViewMatrix(camera.GetTransform().GetLocalToWorldMatrix());
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width),
            static_cast<int>((0.5f - ndc.y * 0.5f) * height)};
}

TEST_F(WindowTest, ASceneIsDrawnThroughItsCameraWithTheObjectsColours) {
    Load("ColouredBox");
    const Picture picture = Screenshot(3);
    ASSERT_EQ(picture.width, Width);
    ASSERT_EQ(picture.height, Height);
    // Sky, ground, a lit box with shading and shadow: far from a flat fill.
    EXPECT_GT(picture.CountColours(2000), 500);

    const Camera& camera = *runtime.GetActiveScene().FindObjectOfType<Camera>();
    struct Case {
        const char* what;
        Vector3 world;
        bool (*looksRight)(glm::ivec3);
    };
    const Case cases[] = {
        {"the red box",
         {0.0f, 1.0f, 0.0f},
         [](glm::ivec3 c) { return c.r > 110 && c.r > 2 * c.g && c.r > 2 * c.b; }},
        {"the grey ground",
         {-5.0f, 0.0f, 2.0f},
         [](glm::ivec3 c) { return std::abs(c.r - c.b) < 40 && c.g > 60 && c.r < 2 * c.b; }},
        {"the blue sky", {0.0f, 40.0f, 300.0f}, [](glm::ivec3 c) { return c.b > c.r + 20; }},
    };
    for (const Case& c : cases) {
        const glm::ivec2 pixel = PixelOf(camera, c.world, Width, Height);
        ASSERT_TRUE(pixel.x >= 0 && pixel.x < Width && pixel.y >= 0 && pixel.y < Height)
            << c.what << " is out of view";
        const glm::ivec3 colour = picture.At(pixel.x, pixel.y);
        EXPECT_TRUE(c.looksRight(colour))
            << c.what << " at " << pixel.x << ", " << pixel.y << " is " << colour.r << " "
            << colour.g << " " << colour.b;
    }
}

TEST_F(WindowTest, ARemovedObjectIsNoLongerDrawn) {
    Load("ColouredBox");
    Scene& scene = runtime.GetActiveScene();
    const Camera& camera = *scene.FindObjectOfType<Camera>();
    const glm::ivec2 box = PixelOf(camera, {0.0f, 1.0f, 0.0f}, Width, Height);
    ASSERT_GT(Screenshot(1).At(box.x, box.y).r, 110);
    scene.FindObject("Box")->SetActive(false);
    const glm::ivec3 behind = Screenshot(1).At(box.x, box.y);
    EXPECT_LT(behind.r, behind.g + 40);
}

}  // namespace
}  // namespace Engine::Testing
