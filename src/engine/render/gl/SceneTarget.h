#pragma once

#include <epoxy/gl.h>

namespace Engine {

// The off-screen picture the 3D scene is drawn into when it is not drawn straight into the
// window: smaller than the window, or multisampled. Needs a current context for its life.
class SceneTarget {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Binds the picture for drawing, made anew when its size or samples change.
    void Bind(int width, int height, int samples);
    // Copies the picture into the window's framebuffer of that size, scaled up.
    void BlitToWindow(int windowWidth, int windowHeight);

private:
    void Release();

    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
};

}  // namespace Engine
