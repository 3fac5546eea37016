#pragma once

#include <filesystem>
#include <optional>

namespace Orbvale {

struct LevelPicturesRun {
    // Where levels.png and levels.json are written; the atlas names its texture by the content
    // path "atlases/levels.png", so this is normally the content's atlases folder.
    std::filesystem::path folder;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
};

// Renders an overview of every catalogue level into one sprite atlas "levels" with a sprite per
// level's scene name, as the level lists show them. Each level is seen from its "PictureCamera"
// object when the scene has one, else from above at a distance that frames all of its meshes.
// Needs a display (a window holds the GL context). Returns the process exit code.
int RenderLevelPictures(const LevelPicturesRun& run);

}  // namespace Orbvale
