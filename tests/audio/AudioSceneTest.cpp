/*
 * Builds a runtime on a null audio device over a temporary content folder, with the game's audio
 * and Text folders linked in and the scenes written by the tests. The constructor puts the
 * process-wide store, audio settings and remembered music track back to a known start, because
 * they outlive a single test. LoadScene then writes and loads a scene, and RunSeconds and
 * RunFrames advance it.
 */
#include "AudioSceneTest.h"

#include "audio/AudioComponents.h"
#include "audio/AudioControl.h"
#include "audio/CurrentMusicTrack.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"

#include <fstream>
#include <memory>

namespace Orbvale::Testing {
namespace {

// The store of the process lives as long as the process, so its folder does too.
void UseScratchDataFolder() {
    static const Engine::Testing::TemporaryFolder dataFolder;
    // The comma expression makes the call part of initialising a static, so it runs once per
    // process however many tests are built.
    static const bool set = (Engine::Device::SetDataFolder(dataFolder.Path()), true);
    (void)set;
}

Engine::RuntimeOptions OptionsFor(const Engine::Testing::TemporaryFolder& folder) {
    const std::filesystem::path gameContent = ORBVALE_SOURCE_CONTENT_DIR;
    std::filesystem::create_directory_symlink(gameContent / "audio", folder / "audio");
    std::filesystem::create_directory_symlink(gameContent / "Text", folder / "Text");
    std::filesystem::create_directory(folder / "scenes");
    return {folder.Path(), std::nullopt};
}

}  // namespace

// The header declares content before runtime, so the folder exists when OptionsFor fills it.
AudioSceneTest::AudioSceneTest() : runtime(OptionsFor(content)) {
    Engine::InstallAudio(runtime, std::make_shared<Engine::NullAudioDevice>());
    RegisterAudioComponents(runtime.GetRegistry());

    UseScratchDataFolder();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.DeleteAll();
    store.Save();
    // Read from the emptied store, both switches come out on and both volumes 1.
    AudioControl::LoadSettings(store);
    AudioControl::SoundChanged = false;
    CurrentMusicTrack::Reset();
}

void AudioSceneTest::LoadScene(const std::string& name, const std::vector<std::string>& objects) {
    std::ofstream file(content / "scenes" / (name + ".json"));
    file << R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) file << (i == 0 ? "" : ", ") << objects[i];
    file << "]}";
    file.close();
    runtime.LoadSceneNow(name);
}

void AudioSceneTest::RunSeconds(double seconds, double frameSeconds) {
    // The small margin absorbs rounding: sixty additions of 1/60 may end just under 1.0, which
    // would otherwise run a 61st frame.
    for (double run = 0.0; run < seconds - 1e-9; run += frameSeconds)
        runtime.RunFrame(frameSeconds);
}

void AudioSceneTest::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) runtime.RunFrame(FrameSeconds);
}

std::string SourceObject(const std::string& name, const std::string& clip, float volume,
                         bool loop) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "clip": ")" +
           clip + R"(", "volume": )" + std::to_string(volume) + R"(, "loop": )" +
           (loop ? "true" : "false") + "}]}";
}

}  // namespace Orbvale::Testing
