#pragma once

#include <imgui.h>

#include <filesystem>
#include <vector>

namespace Engine {

// The UI's typeface baked at the sizes a phone game's text needs, from a small hint line to
// a countdown numeral; text is drawn from the nearest baked size at or above the wanted one.
// The system's DejaVu Sans is used; when it is missing, Dear ImGui's own font stands in
// (logged), so text still shows.
class UiFonts {
public:
    static constexpr float BakedPixelSizes[] = {16.0f, 24.0f, 36.0f, 54.0f, 80.0f, 120.0f};

    // Adds the fonts to the atlas of the current ImGui context.
    explicit UiFonts(const std::filesystem::path& fontFile);

    ImFont* Pick(float pixelSize) const;

    static std::filesystem::path SystemFontFile();

private:
    std::vector<ImFont*> fonts;  // in BakedPixelSizes order
    ImVector<ImWchar> glyphRanges;
};

}  // namespace Engine
