/*
 * Keeps one framebuffer with a colour and a depth renderbuffer, rebuilt by Bind when the requested
 * size or sample count differs from the last. Bind comes before the scene is drawn and
 * BlitToWindow after it, which leaves the window's framebuffer bound.
 */
#include "engine/render/gl/SceneTarget.h"

namespace Engine {

SceneTarget::~SceneTarget() {
    Release();
}

void SceneTarget::Release() {
    // GL ignores the name 0 when deleting, so this also works before the first Bind.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
}

void SceneTarget::Bind(int newWidth, int newHeight, int newSamples) {
    if (!framebuffer || newWidth != width || newHeight != height || newSamples != samples) {
        Release();
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        // Zero samples gives ordinary storage. Colour and depth must have the same count, or the
        // framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, newSamples, GL_RGBA8, newWidth,
                                         newHeight);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, newSamples, GL_DEPTH_COMPONENT24,
                                         newWidth, newHeight);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        width = newWidth;
        height = newHeight;
        samples = newSamples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Needs an earlier Bind: until then width and height are 0 and the remainders below would divide
// by zero.
void SceneTarget::BlitToWindow(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A window a whole number of times the picture's size gets each pixel repeated, which is
    // exact and the cheapest copy; other sizes are filtered.
    const bool wholeMultiple = windowWidth % width == 0 && windowHeight % height == 0 &&
                               windowWidth / width == windowHeight / height;
    // A 640 × 360 picture in a 1280 × 720 window is doubled on both axes and copied with
    // GL_NEAREST; from 1280 × 720 to 1920 × 1080 leaves a remainder, so it is filtered.
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      wholeMultiple ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace Engine
