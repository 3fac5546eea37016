#pragma once

#include <filesystem>
#include <vector>

namespace Orbvale {

// The player's input for one fixed step of a scripted run.
struct StepInput {
    // The device's sideways acceleration (tilt files), or the steering keys held (key files).
    float accelerationX = 0.0f;
    bool left = false;
    bool right = false;
    bool brake = false;
};

// A tilt file: one line per fixed step, "<x acceleration> <1|0 brake>". std::runtime_error
// naming the file and line for anything else.
std::vector<StepInput> ReadTiltFile(const std::filesystem::path& file);
// Writes steps in the tilt file's form. Accelerations keep three decimals: pass them through
// StoredAcceleration first when the written run must feed exactly what was played.
void WriteTiltFile(const std::filesystem::path& file, const std::vector<StepInput>& steps);
// The acceleration that a tilt file line written from `accelerationX` reads back as.
float StoredAcceleration(float accelerationX);

// A key file: one line per fixed step, holding any of the words "left", "right" and "brake"
// (an empty line holds nothing). std::runtime_error naming the file and line for other words.
std::vector<StepInput> ReadKeyFile(const std::filesystem::path& file);

}  // namespace Orbvale
