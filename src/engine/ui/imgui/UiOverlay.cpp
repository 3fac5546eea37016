/*
 * Owns a Dear ImGui context and uses it to draw a scene's widgets over a finished frame. Draw
 * opens an ImGui frame, has the painter fill the background draw list, which needs no ImGui
 * window, and renders the result through the OpenGL 3 backend. Draw and Skip advance the same
 * clock, so the caret keeps its rhythm across undrawn frames.
 */
#include "engine/ui/imgui/UiOverlay.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <stdexcept>

namespace Engine {

namespace {

ImGuiContext* CreateContext() {
    IMGUI_CHECKVERSION();
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No settings file, no log: the overlay keeps no state of its own between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    return context;
}

// A frame's time as the widgets' clock counts it: a real step, or a 60th of a second.
float FrameDelta(float frameTimeSeconds) {
    // Dear ImGui asserts on a step of zero after its first frame, hence the substitute.
    return frameTimeSeconds > 0.0f ? frameTimeSeconds : 1.0f / 60.0f;
}

}  // namespace

UiOverlay::UiOverlay(const Content& content, const std::filesystem::path& fontFile)
    : context(CreateContext()),
      textures(content),
      fonts(fontFile),
      sprites(content, textures),
      painter(fonts, sprites) {
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // The destructor does not run when a constructor throws, so the context is released by
        // hand.
        ImGui::DestroyContext(context);
        throw std::runtime_error("cannot start the UI renderer");
    }
}

UiOverlay::~UiOverlay() {
    ImGui::SetCurrentContext(context);
    // The backend keeps its data in the current context, so it shuts down before that context
    // goes.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context);
}

void UiOverlay::UpdateCanvases(const Scene& scene, glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) return;
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>(true))
        canvas->SetScreenSize(glm::vec2(pixels));
}

void UiOverlay::Draw(const Scene& scene, glm::ivec2 pixels, float frameTimeSeconds) {
    if (pixels.x <= 0 || pixels.y <= 0) return;
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    io.DeltaTime = FrameDelta(frameTimeSeconds);
    clock += io.DeltaTime;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    painter.Paint(scene, *ImGui::GetBackgroundDrawList(), clock);
    ImGui::Render();
    glViewport(0, 0, pixels.x, pixels.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiOverlay::Skip(float frameTimeSeconds) {
    clock += FrameDelta(frameTimeSeconds);
}

}  // namespace Engine
