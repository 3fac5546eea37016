/*
 * Reads the finished window picture back from GL, writes it as a PNG and finds numbered names for
 * such files. CaptureFrame yields tightly packed RGB rows, top first, which is the layout WritePng
 * checks for and hands to the encoder.
 */
#include "engine/render/gl/FrameCapture.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine {

CapturedFrame CaptureFrame(int width, int height) {
    CapturedFrame frame;
    frame.width = width;
    frame.height = height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding. At the default alignment of 4, a row 5 pixels wide would
    // take 16 bytes instead of 15 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.rgb.resize(bottomUp.size());
    // GL returns the bottom row first, so the rows are reversed: at height 3, row 0 comes from row
    // 2.
    for (int row = 0; row < height; ++row)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes,
                    rowBytes, frame.rgb.data() + static_cast<std::size_t>(row) * rowBytes);
    return frame;
}

void WritePng(const CapturedFrame& frame, const std::filesystem::path& file) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() != static_cast<std::size_t>(frame.width) * frame.height * 3)
        throw std::runtime_error("no picture to write to " + file.string());
    // Written beside the target and renamed, so an existing picture is never left half
    // overwritten.
    std::filesystem::path partial = file;
    // Staying in the same folder keeps the rename within one file system.
    partial += ".partial";
    if (!stbi_write_png(partial.c_str(), frame.width, frame.height, 3, frame.rgb.data(),
                        frame.width * 3)) {
        std::error_code ignored;
        // The non-throwing form, so that a failed clean-up does not replace the error reported
        // below.
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot write the picture " + file.string());
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw std::runtime_error("cannot write the picture " + file.string());
    }
}

std::filesystem::path NextNumberedPicture(const std::filesystem::path& folder,
                                          const std::string& prefix) {
    std::filesystem::create_directories(folder);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".png")) continue;
        // What lies between the prefix and the four characters of ".png".
        const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - 4);
        int number = 0;
        const auto [end, failure] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Counts only when the whole middle part is a number, so a name ending in 12b.png is
        // passed over.
        if (failure == std::errc() && end == digits.data() + digits.size())
            highest = std::max(highest, number);
    }
    // Gaps are not filled: 0001 and 0007 lead to 0008. Nothing is created, so the name is not
    // reserved until a file is written.
    return folder / fmt::format("{}{:04}.png", prefix, highest + 1);
}

}  // namespace Engine
