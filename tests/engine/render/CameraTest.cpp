#include "engine/render/Camera.h"

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

float HorizontalDegrees(float verticalDegrees, float aspect) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(verticalDegrees) * 0.5f) * aspect));
}

// A phone held upright sees as far to the sides as one held sideways; wide screens keep the
// camera's own view.
TEST(CameraTest, NarrowScreensKeepTheLandscapeViewsWidth) {
    constexpr float Landscape = 16.0f / 9.0f;
    const float landscapeWidth = HorizontalDegrees(60.0f, Landscape);
    struct Case {
        float aspect;
        bool widened;
    };
    const Case cases[] = {{21.0f / 9.0f, false},
                          {Landscape, false},
                          {4.0f / 3.0f, true},
                          {1.0f, true},
                          {9.0f / 16.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const float vertical = Camera::FieldOfViewFor(60.0f, c.aspect);
        if (!c.widened) {
            EXPECT_EQ(vertical, 60.0f);
            continue;
        }
        EXPECT_GT(vertical, 60.0f);
        EXPECT_NEAR(HorizontalDegrees(vertical, c.aspect), landscapeWidth, 0.01f);
    }
}

}  // namespace
}  // namespace Engine
