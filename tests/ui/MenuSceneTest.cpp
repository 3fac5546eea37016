/*
 * Gives each menu test a content folder of its own and a clean process. The folder links to the
 * game's real sounds, templates, language tables and scenes, but holds its own level catalogue. It
 * is filled before the runtime is built from its path; then the game is installed and the store
 * and process state are emptied.
 */
#include "MenuSceneTest.h"

#include "app/GameSetup.h"
#include "app/ProcessState.h"
#include "audio/AudioControl.h"
#include "data/CurrentPlayer.h"
#include "data/Levels.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"
#include "ui/SaveScrollValue.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace Orbvale::Testing {

namespace {

// The last column is 1 for a level with a leaderboard and 0 for levels 2, 3, 6 and 9.
constexpr const char* Catalogue =
    "1|First Roll|Level1|MusicLevel1|0|1\n"
    "2|Brake Point|Level2|MusicLevel2|0|0\n"
    "3|Long Tube|Level3|MusicLevel3|0|0\n"
    "4|First Roll|Level4|MusicLevel1|0|1\n"
    "5|Brake Point|Level5|MusicLevel2|0|1\n"
    "6|Long Tube|Level6|MusicLevel3|0|0\n"
    "7|First Roll|Level7|MusicLevel1|0|1\n"
    "8|Brake Point|Level8|MusicLevel2|0|1\n"
    "9|Long Tube|Level9|MusicLevel3|0|0";

// The store of the process lives as long as the process, so its folder does too.
void UseScratchDataFolder() {
    static const Engine::Testing::TemporaryFolder dataFolder;
    // A static's initializer runs once, so the folder is set for the first test and kept for the
    // rest.
    static const bool set = (Engine::Device::SetDataFolder(dataFolder.Path()), true);
    (void)set;
}

Engine::RuntimeOptions OptionsFor(const Engine::Testing::TemporaryFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path game = ORBVALE_SOURCE_CONTENT_DIR;
    fs::create_directory_symlink(game / "audio", folder / "audio");
    fs::create_directory_symlink(game / "prefabs", folder / "prefabs");
    fs::create_directories(folder / "Text");
    fs::create_directory_symlink(game / "Text" / "Language", folder / "Text" / "Language");
    std::ofstream(folder / "Text" / "levels") << Catalogue;
    // A real folder with one link per scene, so that a test can replace a single scene.
    fs::create_directories(folder / "scenes");
    for (const auto& scene : fs::directory_iterator(game / "scenes"))
        fs::create_symlink(scene.path(), folder / "scenes" / scene.path().filename());
    return {folder.Path(), std::nullopt};
}

}  // namespace

MenuSceneTest::MenuSceneTest() : runtime(OptionsFor(content)) {
    InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
    UseScratchDataFolder();
    // Fetched after the data folder is set, so that the wipe below hits the scratch store.
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.DeleteAll();
    store.Save();
    ResetProcessState();
    CurrentPlayer::GetPlayerInfo();
    Engine::Device::SetRefreshRate(60);
}

void MenuSceneTest::WriteControllerScene(const std::string& name) {
    const std::filesystem::path file = content / "scenes" / (name + ".json");
    // Removes the link first; writing through it would overwrite the game's own scene file.
    std::filesystem::remove(file);
    std::ofstream(file)
        << R"({"objects": [{"name": "Menu", "components": [{"type": "MenuController"}]}]})";
}

void MenuSceneTest::RunSeconds(double seconds) {
    // The small slack absorbs rounding in the sum: 0.1 seconds is six frames, and a sum just short
    // of it must not add a seventh.
    for (double run = 0.0; run < seconds - 1e-9; run += FrameSeconds)
        runtime.RunFrame(FrameSeconds);
}

}  // namespace Orbvale::Testing
