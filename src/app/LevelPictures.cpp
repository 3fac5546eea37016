/*
 * Turns each catalogue level into a still picture and packs the pictures into one image with a
 * JSON index of their places. The vertices of a level's solid colliders become a bounding box, the
 * box gives a viewing direction, and both give a camera distance; a scene with its own picture
 * camera skips those steps. One window, one renderer and one atlas buffer serve the whole loop.
 * Files are written only after the last level, so a level that cannot be pictured leaves earlier
 * files untouched.
 */
#include "app/LevelPictures.h"

#include "app/GameSetup.h"
#include "data/Levels.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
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

// Large enough to stay sharp where a picture is shown big (the house advert).
constexpr int PictureWidth = 512;
constexpr int PictureHeight = 288;
constexpr int AtlasColumns = 4;
constexpr const char* PictureCameraName = "PictureCamera";
// Room around the course, as a share of the distance that just fits it.
constexpr float FramingMargin = 1.08f;

// Starts inside out, so that the first point replaces both corners. Without points it stays that
// way and has no usable middle, which is why LevelOverview refuses an empty list before framing.
struct Bounds {
    Engine::Vector3 min{std::numeric_limits<float>::max()};
    Engine::Vector3 max{std::numeric_limits<float>::lowest()};
};

// Every vertex of what the ball can roll on or hit, in world space: the meshes of solid
// colliders. Scenery round the course (the ground, the sky) does not widen the picture.
std::vector<Engine::Vector3> CoursePoints(const Engine::Scene& scene) {
    std::vector<Engine::Vector3> points;
    for (const Engine::Collider* collider : scene.FindObjectsOfType<Engine::Collider>()) {
        if (collider->IsTrigger() || !collider->IsActiveAndEnabled()) continue;
        const auto* filter = collider->GetComponent<Engine::MeshFilter>();
        if (!filter || !filter->GetMesh()) continue;
        const glm::mat4 localToWorld = collider->GetTransform().GetLocalToWorldMatrix();
        for (const Engine::Vector3& local : filter->GetMesh()->positions)
            points.emplace_back(localToWorld * glm::vec4(local, 1));
    }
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

// Seen from high above, tipped a little across the course so that its drops and ramps show,
// with its longer horizontal extent running across the wide picture: each course's own shape.
Engine::Vector3 OverviewDirection(const Bounds& bounds) {
    const Engine::Vector3 size = bounds.max - bounds.min;
    // A course 10 wide in x and 40 long in z is seen along (-0.35, -1, 0) before normalizing,
    // about 19 degrees off straight down, which puts z across the picture. FramePoints needs the
    // tilt too: looking straight down, its cross product with the world's up would be zero and
    // could not be normalized.
    const Engine::Vector3 across =
        size.z >= size.x ? Engine::Vector3(-1, 0, 0) : Engine::Vector3(0, 0, 1);
    return glm::normalize(across * 0.35f + Engine::Vector3(0, -1, 0));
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
    // Multiplied before dividing, in float: 512 / 288 as integers would give 1 instead of about
    // 1.78.
    const float tanHorizontal = tanVertical * PictureWidth / PictureHeight;
    float distance = 1.0f;
    float depth = 0.0f;
    for (const Engine::Vector3& point : points) {
        const Engine::Vector3 offset = point - centre;
        const float x = glm::dot(offset, right);
        const float y = glm::dot(offset, up);
        const float z = glm::dot(offset, forward);
        // A point z beyond the centre lies distance + z ahead of the camera and fits when |x| is
        // at most (distance + z) * tanHorizontal, and likewise for y. Solved for the distance, y =
        // 10, z = -2 and tanVertical = 0.5 ask for 10 / 0.5 + 2 = 22. The largest demand wins,
        // never less than the starting 1.
        distance =
            std::max({distance, std::abs(x) / tanHorizontal - z, std::abs(y) / tanVertical - z});
        depth = std::max(depth, std::abs(z));
    }
    distance *= FramingMargin;
    view.cameraToWorld = glm::mat4(glm::vec4(right, 0), glm::vec4(up, 0), glm::vec4(forward, 0),
                                   glm::vec4(centre - forward * distance, 1));
    // Half the gap to the closest depth a vertex can have: distance 50 and depth 10 give 20. The
    // floor keeps the plane in front of the camera when the depth reaches or exceeds the distance.
    view.nearClipPlane = std::max(0.3f, (distance - depth) * 0.5f);
    // Far enough for the ground under the course.
    view.farClipPlane = distance + depth * 2.0f + 200.0f;
    return view;
}

// What the level's picture shows: the scene as its main camera would draw it, seen from the
// picture's viewpoint. The fog moves back with the viewpoint so that the course stays clear.
Engine::RenderFrame LevelOverview(const Engine::Scene& scene) {
    Engine::RenderFrame frame = Engine::BuildRenderFrame(scene);
    frame.hasCamera = true;
    // A placed camera is taken as it stands: the fog is not moved, and without a Camera component
    // the lens values of the built frame stay.
    if (const Engine::GameObject* placed = scene.FindObject(PictureCameraName)) {
        frame.view.cameraToWorld = placed->GetTransform().GetLocalToWorldMatrix();
        if (const auto* camera = placed->GetComponent<Engine::Camera>()) {
            frame.view.fieldOfView = camera->fieldOfView;
            frame.view.nearClipPlane = camera->nearClipPlane;
            frame.view.farClipPlane = camera->farClipPlane;
        }
        return frame;
    }
    const std::vector<Engine::Vector3> points = CoursePoints(scene);
    if (points.empty()) throw std::runtime_error("it has no course to frame");
    frame.view = FramePoints(points, frame.view);
    frame.sky.fogStart = std::max(frame.sky.fogStart, frame.view.farClipPlane);
    frame.sky.fogEnd = std::max(frame.sky.fogEnd, frame.view.farClipPlane * 2.0f);
    return frame;
}

// Pixels take three bytes and rows follow one another without padding. The caller must leave room
// for the whole picture at x, y; in an atlas 2048 wide, a picture at (512, 288) starts at byte
// (288 * 2048 + 512) * 3 = 1771008.
void CopyInto(Engine::CapturedFrame& atlas, const Engine::CapturedFrame& picture, int x, int y) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (int row = 0; row < picture.height; ++row)
        std::copy_n(picture.rgb.data() + row * rowBytes, rowBytes,
                    atlas.rgb.data() + (static_cast<std::size_t>(y + row) * atlas.width + x) * 3);
}

// Writes beside the target and then renames, so that a half-written index never stands under the
// final name. The inner block closes the stream, which flushes the text, before the rename.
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
        // The window must exist before the renderer because it holds the GL context; declared
        // first, it is also destroyed last of the two.
        Engine::Window window(windowOptions);
        Engine::Renderer renderer(runtime.GetContent());

        // Ten levels give 4 columns and (10 + 3) / 4 = 3 rows, an atlas of 2048 by 864 pixels
        // whose two spare cells stay black. Three levels give only 3 columns.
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
            // Index 5 lands in column 1 of row 1, at (512, 288).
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
