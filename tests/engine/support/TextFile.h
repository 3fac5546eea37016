#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Engine::Testing {

// The whole file as it stands on disk; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace Engine::Testing
