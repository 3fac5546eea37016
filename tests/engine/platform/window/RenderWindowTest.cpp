#include "WindowTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/platform/display/FrameSettings.h"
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

// At every quality: the scene drawn smaller and scaled up, or straight into the window.
TEST_F(WindowTest, ASceneIsDrawnThroughItsCameraWithTheObjectsColours) {
    Load("ColouredBox");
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
    for (const GraphicsQuality quality : {GraphicsQuality::Low, GraphicsQuality::Medium,
                                          GraphicsQuality::High, GraphicsQuality::Auto}) {
        SCOPED_TRACE(GraphicsQualityName(quality));
        FrameSettings::Of(runtime).SetGraphicsQuality(quality);
        const Picture picture = Screenshot(3);
        ASSERT_EQ(picture.width, Width);
        ASSERT_EQ(picture.height, Height);
        // Sky, ground, a lit box with shading and shadow: far from a flat fill, even without
        // the in-between colours of smoothed edges.
        EXPECT_GT(picture.CountColours(2000), 300);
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
}

// The virtual display draws with Mesa's software rasterizer: Auto must not ask it for the
// full quality, and a chosen quality is what the next frame is drawn at.
TEST_F(WindowTest, TheQualityFollowsTheFrameSettings) {
    Load("ColouredBox");
    const Renderer& renderer = window->GetRenderer();
    RunFrames(1);
    ASSERT_TRUE(renderer.IsSoftware()) << renderer.GetRendererName();
    EXPECT_LT(renderer.GetQuality(), GraphicsQuality::High);
    EXPECT_LT(renderer.GetOptions().sceneScale, 1.0f);
    FrameSettings::Of(runtime).SetGraphicsQuality(GraphicsQuality::High);
    RunFrames(1);
    EXPECT_EQ(renderer.GetQuality(), GraphicsQuality::High);
    EXPECT_EQ(renderer.GetOptions().sceneScale, 1.0f);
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

// The showcase is a small course with its HUD; its sparks are the only warm, bright pixels
// around the ball, so they show whether particles are drawn at all.
TEST_F(WindowTest, ParticlesGlowWhereTheEffectIs) {
    Load("Showcase");
    Scene& scene = runtime.GetActiveScene();
    const Camera& camera = *scene.FindObjectOfType<Camera>();
    const glm::ivec2 sparks =
        PixelOf(camera, scene.FindObject("Sparks")->GetTransform().GetPosition(), Width, Height);
    const auto glowingPixels = [&](const Picture& picture) {
        int glowing = 0;
        for (int y = sparks.y - 40; y <= sparks.y + 40; ++y)
            for (int x = sparks.x - 60; x <= sparks.x + 60; ++x) {
                const glm::ivec3 c = picture.At(x, y);
                if (c.r > 230 && c.g > 150 && c.b < c.g - 30) ++glowing;
            }
        return glowing;
    };
    EXPECT_GT(glowingPixels(Screenshot(10)), 20);
    scene.FindObject("Sparks")->SetActive(false);
    EXPECT_EQ(glowingPixels(Screenshot(1)), 0);
}

}  // namespace
}  // namespace Engine::Testing
