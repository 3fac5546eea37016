#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// The pixels of a finished frame, top row first, 8-bit RGB.
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Reads the window framebuffer of the current GL context (after everything, UI included, has
// been drawn and before the buffers swap).
CapturedFrame CaptureFrame(int width, int height);

// Writes a captured frame as a PNG file; std::runtime_error naming the file when it cannot
// be written. The file appears complete or not at all.
void WritePng(const CapturedFrame& frame, const std::filesystem::path& file);

// The next free numbered picture in a folder: <folder>/<prefix>0001.png, 0002 ... after the
// highest number already there. Creates the folder.
std::filesystem::path NextNumberedPicture(const std::filesystem::path& folder,
                                          const std::string& prefix);

}  // namespace Engine
