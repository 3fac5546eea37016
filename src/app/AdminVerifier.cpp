#include "app/AdminVerifier.h"

#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "app/ProcessState.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Content.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriangleMeshTrees.h"
#include "leaderboard/client/ServiceUrl.h"
#include "leaderboard/records/AdminKeyFile.h"
#include "run/SceneNames.h"
#include "session/AdminLoop.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Orbvale {

namespace {

using Clock = std::chrono::steady_clock;

// A frame that takes this long has hung the verifier: the alarm ends the process, the service
// starts it again and hands the run to the next verifier once its lease ends.
constexpr unsigned WatchdogSeconds = 30;
// Between replays the frames take the time that really passed: one every couple of
// milliseconds while the loop waits out a pause, one every fraction of a millisecond while an
// answer from the service is due (on a near service it comes within a few), none held back
// otherwise. An answer that keeps the loop waiting longer is not coming at once, and is looked
// for at the resting pace.
constexpr auto RestingFrame = std::chrono::milliseconds(2);
constexpr auto ReplyPollFrame = std::chrono::microseconds(200);
constexpr auto ReplyPollWindow = std::chrono::milliseconds(50);
constexpr double MinimumFrameSeconds = 0.0001;
// A replay follows the same path at every frame time; the longest one the stored runs are
// tested at leaves the fewest frames' drawing work per fixed step.
constexpr double ReplayFrameSeconds = 1.0 / 20.0;
constexpr double MaximumFrameSeconds = 0.1;

Com::Quarnel::Tallyo::AdminKeyFile ReadAdminKeys(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    try {
        return Com::Quarnel::Tallyo::AdminKeyFile::Parse(text);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

// The pause before the next frame between replays, for a reply that has been due for
// `replyDue`.
Clock::duration PauseBeforeFrame(const AdminLoop& loop, Clock::duration replyDue) {
    if (loop.IsAwaitingReply()) return replyDue < ReplyPollWindow ? ReplyPollFrame : RestingFrame;
    if (loop.IsResting()) return RestingFrame;
    return Clock::duration::zero();
}

}  // namespace

int RunAdminVerifier(const HeadlessOptions& options) {
    if (!options.adminKeys) {
        spdlog::error("--admin-verify needs the administrator's key file: --admin-keys FILE");
        return 1;
    }
    Com::Quarnel::Tallyo::AdminKeyFile keys;
    try {
        keys = ReadAdminKeys(*options.adminKeys);
    } catch (const std::runtime_error& error) {
        spdlog::error("{}", error.what());
        return 1;
    }

    Engine::Runtime runtime(
        Engine::RuntimeOptions{Engine::Content::Locate(options.contentDir), options.dataDir});
    InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
    // Run after run the verifier loads the same levels: their track's collision trees are
    // built once.
    runtime.AddService(std::make_shared<Engine::TriangleMeshTrees>());
    runtime.LoadSceneNow(SceneNames::AdminLoop);
    const std::string url = Com::Quarnel::Tallyo::ServiceUrl::Get();
    AdminLoop& loop = runtime.GetActiveScene()
                          .CreateObject("AdminLoop")
                          .AddComponent<AdminLoop>(AdminLoop::Settings{
                              url, std::move(keys), options.once, ResetProcessState});
    spdlog::info("verifying runs for {}", url);

    // A replay runs frame after frame as fast as it can. Between replays the frames follow the
    // wall clock, so that the loop's waits last what they say, and a reply from the service is
    // taken up as soon as it is there.
    Clock::time_point last = Clock::now();
    Clock::time_point replyDueSince = last;
    while (!loop.IsDone()) {
        ::alarm(WatchdogSeconds);
        if (loop.IsChecking()) {
            runtime.RunFrame(ReplayFrameSeconds);
            last = Clock::now();
            continue;
        }
        if (!loop.IsAwaitingReply()) replyDueSince = last;
        std::this_thread::sleep_for(PauseBeforeFrame(loop, last - replyDueSince));
        const Clock::time_point now = Clock::now();
        runtime.RunFrame(std::clamp(std::chrono::duration<double>(now - last).count(),
                                    MinimumFrameSeconds, MaximumFrameSeconds));
        last = now;
    }
    ::alarm(0);
    return loop.GetVerdictsDelivered() > 0 ? 0 : 4;
}

}  // namespace Orbvale
