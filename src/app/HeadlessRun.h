#pragma once

#include "app/ScriptedActions.h"
#include "engine/core/Time.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Orbvale {

// What the command line asks of a level played without a window.
struct HeadlessOptions {
    std::string scene;
    // Seconds each frame advances; scripted input needs one fixed step per frame.
    double frameTime = Engine::Time::FixedStepSeconds;
    // Game seconds after which a run that has not ended counts as timed out.
    double timeoutSeconds = 600.0;
    // Frames to run in a scene that is not a level (no run to wait for).
    int frames = 300;
    std::optional<std::filesystem::path> tiltFile;
    std::string controls = "tilt";
    std::optional<std::filesystem::path> keyFile;
    std::optional<std::filesystem::path> recordFile;
    std::optional<std::filesystem::path> replayFile;
    std::optional<std::filesystem::path> verifyFile;
    // The verifier: check uploaded runs for the service with the administrator's key file.
    bool adminVerify = false;
    std::optional<std::filesystem::path> adminKeys;
    bool once = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    // Each frame waits for its frame time to pass on the wall clock, as a played run does.
    bool realTime = false;
    // Keys, taps and texts, as in a window.
    std::vector<ScriptedAction> actions;
};

// Adds --controls, --keys, --record, --replay, --verify, --real-time, --timeout, --admin-verify,
// --admin-keys and --once (the tilt file and the frame time are shared with the window's
// options).
void AddHeadlessOptions(CLI::App& app, HeadlessOptions& options);

// Plays the level from set-up until it finishes, fails or times out, and prints one JSON line
// with the outcome (for an online run also its game session, whether the upload was saved and
// the places it reached). Scripted actions may lead from a scene without a run into a level;
// without a level the scene ends a second after the last action, or after the frames asked.
// Returns the process exit code: 0 for a run that ended (whatever its result), 1 for input
// that could not be used or a scripted action that failed, 3 for a verification that failed.
// With adminVerify it runs the verifier instead (see RunAdminVerifier).
int RunHeadless(const HeadlessOptions& options);

}  // namespace Orbvale
