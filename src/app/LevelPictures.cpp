#include "app/LevelPictures.h"

#include "app/GameSetup.h"
#include "data/Levels.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/window/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/gl/Renderer.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Orbvale {

namespace {

constexpr int PictureWidth = 256;
constexpr int PictureHeight = 144;
constexpr int AtlasColumns = 4;
constexpr const char* PictureCameraName = "PictureCamera";
// Room around the course, as a share of the distance that just fits it.
constexpr float FramingMargin = 1.08f;

struct Bounds {
    Engine::Vector3 min{std::numeric_limits<float>::max()};
    Engine::Vector3 max{std::numeric_limits<float>::lowest()};
};

// Every vertex the frame draws, in world space.
std::vector<Engine::Vector3> WorldPoints(const Engine::RenderFrame& frame) {
    std::vector<Engine::Vector3> points;
    for (const Engine::MeshDraw& draw : frame.meshes)
        for (const Engine::Vector3& local : draw.mesh.positions)
            points.emplace_back(draw.localToWorld * glm::vec4(local, 1));
    return points;
}

Bounds BoundsOf(const std::vector<Engine::Vector3>& points) {
    Bounds bounds;
    for (const Engine::Vector3& point : points) {
        bounds.min = glm::min(bounds.min, point);
        bounds.max = glm::max(bounds.max, point);
    }
    return bounds;
}

// Seen from the side of its longer horizontal extent, a little along it and from above, a
// course runs across the wide picture from left to right and shows its turns and drops.
Engine::Vector3 OverviewDirection(const Bounds& bounds) {
    const Engine::Vector3 size = bounds.max - bounds.min;
    const bool runsAlongZ = size.z >= size.x;
    const Engine::Vector3 across =
        runsAlongZ ? Engine::Vector3(-1, 0, 0) : Engine::Vector3(0, 0, 1);
    const Engine::Vector3 along = runsAlongZ ? Engine::Vector3(0, 0, 1) : Engine::Vector3(1, 0, 0);
    return glm::normalize(across * 0.5f + along + Engine::Vector3(0, -0.6f, 0));
}

// A camera looking at the middle of the course, just far enough back that every vertex lies
// inside the picture.
Engine::ViewSetup FramePoints(const std::vector<Engine::Vector3>& points, Engine::ViewSetup view) {
    const Bounds bounds = BoundsOf(points);
    const Engine::Vector3 centre = (bounds.min + bounds.max) * 0.5f;
    const Engine::Vector3 forward = OverviewDirection(bounds);
    const Engine::Vector3 right = glm::normalize(glm::cross(Engine::Vector3(0, 1, 0), forward));
    const Engine::Vector3 up = glm::cross(forward, right);
    const float tanVertical = std::tan(glm::radians(view.fieldOfView) * 0.5f);
    const float tanHorizontal = tanVertical * PictureWidth / PictureHeight;
    float distance = 1.0f;
    float depth = 0.0f;
    for (const Engine::Vector3& point : points) {
        const Engine::Vector3 offset = point - centre;
        const float x = glm::dot(offset, right);
        const float y = glm::dot(offset, up);
        const float z = glm::dot(offset, forward);
        distance =
            std::max({distance, std::abs(x) / tanHorizontal - z, std::abs(y) / tanVertical - z});
        depth = std::max(depth, std::abs(z));
    }
    distance *= FramingMargin;
    view.cameraToWorld = glm::mat4(glm::vec4(right, 0), glm::vec4(up, 0), glm::vec4(forward, 0),
                                   glm::vec4(centre - forward * distance, 1));
    view.nearClipPlane = std::max(0.3f, (distance - depth) * 0.5f);
    view.farClipPlane = distance + depth * 2.0f + 10.0f;
    return view;
}

// What the level's picture shows: the scene as its main camera would draw it, seen from the
// picture's viewpoint. The fog moves back with the viewpoint so that the course stays clear.
Engine::RenderFrame LevelOverview(const Engine::Scene& scene) {
    Engine::RenderFrame frame = Engine::BuildRenderFrame(scene);
    frame.hasCamera = true;
    if (const Engine::GameObject* placed = scene.FindObject(PictureCameraName)) {
        frame.view.cameraToWorld = placed->GetTransform().GetLocalToWorldMatrix();
        if (const auto* camera = placed->GetComponent<Engine::Camera>()) {
            frame.view.fieldOfView = camera->fieldOfView;
            frame.view.nearClipPlane = camera->nearClipPlane;
            frame.view.farClipPlane = camera->farClipPlane;
        }
        return frame;
    }
    const std::vector<Engine::Vector3> points = WorldPoints(frame);
    if (points.empty()) throw std::runtime_error("it has no meshes to frame");
    frame.view = FramePoints(points, frame.view);
    frame.sky.fogStart = std::max(frame.sky.fogStart, frame.view.farClipPlane);
    frame.sky.fogEnd = std::max(frame.sky.fogEnd, frame.view.farClipPlane * 2.0f);
    return frame;
}

void CopyInto(Engine::CapturedFrame& atlas, const Engine::CapturedFrame& picture, int x, int y) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (int row = 0; row < picture.height; ++row)
        std::copy_n(picture.rgb.data() + row * rowBytes, rowBytes,
                    atlas.rgb.data() + (static_cast<std::size_t>(y + row) * atlas.width + x) * 3);
}

void WriteAtlasFile(const nlohmann::json& atlas, const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << atlas.dump(2) << '\n';
        if (!out) throw std::runtime_error(partial.string() + ": cannot be written");
    }
    std::filesystem::rename(partial, file);
}

}  // namespace

int RenderLevelPictures(const LevelPicturesRun& run) {
    try {
        Engine::Runtime runtime(
            Engine::RuntimeOptions{Engine::Content::Locate(run.contentDir), run.dataDir});
        InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
        const Levels levels(runtime.GetContent());
        const auto& items = levels.LevelItems();
        if (items.empty()) throw std::runtime_error("the level catalogue is empty");

        Engine::WindowOptions windowOptions;
        windowOptions.title = "Orbvale level pictures";
        Engine::Window window(windowOptions);
        Engine::Renderer renderer(runtime.GetContent());

        const int columns = std::min<int>(AtlasColumns, static_cast<int>(items.size()));
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        Engine::CapturedFrame atlas;
        atlas.width = columns * PictureWidth;
        atlas.height = rows * PictureHeight;
        atlas.rgb.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 3, 0);
        nlohmann::json sprites = nlohmann::json::object();

        for (std::size_t index = 0; index < items.size(); ++index) {
            const std::string& sceneName = items[index]->SceneName;
            runtime.LoadSceneNow(sceneName);
            Engine::RenderFrame frame;
            try {
                frame = LevelOverview(runtime.GetActiveScene());
            } catch (const std::runtime_error& error) {
                throw std::runtime_error("level " + sceneName +
                                         " cannot be pictured: " + error.what());
            }
            renderer.ForgetMeshes();
            renderer.Draw(frame, PictureWidth, PictureHeight);
            const int x = static_cast<int>(index) % columns * PictureWidth;
            const int y = static_cast<int>(index) / columns * PictureHeight;
            CopyInto(atlas, Engine::CaptureFrame(PictureWidth, PictureHeight), x, y);
            sprites[sceneName] = {x, y, PictureWidth, PictureHeight};
        }

        std::filesystem::create_directories(run.folder);
        Engine::WritePng(atlas, run.folder / "levels.png");
        WriteAtlasFile({{"texture", "atlases/levels.png"}, {"sprites", sprites}},
                       run.folder / "levels.json");
        spdlog::info("{} level pictures written to {}", items.size(), run.folder.string());
        return 0;
    } catch (const std::exception& error) {
        spdlog::error("{}", error.what());
    }
    return 1;
}

}  // namespace Orbvale
