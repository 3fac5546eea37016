/*
 * Loads one typeface at several fixed sizes into the ImGui font atlas and picks among them by
 * wanted size. An ImGui context must exist before construction.
 */
#include "engine/ui/imgui/UiFonts.h"

#include <spdlog/spdlog.h>

#include <system_error>

namespace Engine {

std::filesystem::path UiFonts::SystemFontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

UiFonts::UiFonts(const std::filesystem::path& fontFile) {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as missing and does not
    // throw.
    if (!std::filesystem::is_regular_file(fontFile, error)) {
        spdlog::warn("font {} is missing; the UI uses the built-in font", fontFile.string());
        ImFontConfig config;
        config.SizePixels = BakedPixelSizes[0];
        fonts.push_back(io.Fonts->AddFontDefault(&config));
        // The list then holds a single font, which Pick returns for any size.
        return;
    }
    // Western and central European letters and Cyrillic: the languages DejaVu covers that
    // the game's language tables are likely to hold.
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
    static const ImWchar latinExtended[] = {0x0100, 0x017F, 0x2010, 0x2027, 0};
    builder.AddRanges(latinExtended);
    // Built into a member because ImGui keeps the pointer to the ranges, not a copy, until the
    // atlas is built.
    builder.BuildRanges(&glyphRanges);
    for (const float size : BakedPixelSizes) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        fonts.push_back(
            io.Fonts->AddFontFromFileTTF(fontFile.c_str(), size, &config, glyphRanges.Data));
    }
}

ImFont* UiFonts::Pick(float pixelSize) const {
    // Relies on the sizes ascending: 30 picks 36, while 200 exceeds them all and falls back to
    // 120.
    for (ImFont* font : fonts)
        if (font->FontSize >= pixelSize) return font;
    return fonts.back();
}

}  // namespace Engine
