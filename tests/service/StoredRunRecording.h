#pragma once

#include "engine/support/ChildProcess.h"
#include "engine/support/TemporaryFolder.h"
#include "engine/support/TextFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ServiceTests {

// A run as the game uploads it: the packed recording and the time it claims.
struct StoredRunRecording {
    std::string Level;
    std::vector<std::uint8_t> Data;
    float Score = 0;
};

// Plays a level's stored input (LEVEL.tilt in runsFolder) with the game program, headless, and
// keeps the recording it makes. Throws std::runtime_error when the game does not finish the level.
inline StoredRunRecording RecordStoredRun(const std::filesystem::path& game,
                                          const std::filesystem::path& runsFolder,
                                          const std::string& level) {
    const Engine::Testing::TemporaryFolder folder;
    const int exit = Engine::Testing::WaitForExit(Engine::Testing::StartProgram(
        {game.string(), "--headless", "--scene", level, "--tilt",
         (runsFolder / (level + ".tilt")).string(), "--record", (folder / "run.bin").string(),
         "--data-dir", folder.Path().string()},
        folder / "out"));
    const std::string out = Engine::Testing::ReadText(folder / "out");
    // The run's report is the last line; the log comes before it.
    const auto report = out.rfind("{\"");
    const nlohmann::json line =
        report == std::string::npos ? nlohmann::json() : nlohmann::json::parse(out.substr(report));
    if (exit != 0 || !line.is_object() || line["result"] != "finish") {
        throw std::runtime_error("the game did not finish " + level + " with its stored input:\n" +
                                 out);
    }
    const std::string data = Engine::Testing::ReadText(folder / "run.bin");
    return {level, {data.begin(), data.end()}, line["gameTime"].get<float>()};
}

}  // namespace ServiceTests
