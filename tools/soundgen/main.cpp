// Writes the game's sound effects and music under the given content folder's audio/:
//     soundgen content
// The sound depends only on this program, so the committed files can be regenerated at will
// (only the random stream serial numbers of the Ogg container differ from run to run).
#include "Effects.h"
#include "Music.h"
#include "SoundFile.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path audio = std::filesystem::path(argv[1]) / "audio";
    try {
        std::filesystem::create_directories(audio / "Sounds");
        std::filesystem::create_directories(audio / "Music");
        const std::vector<std::pair<const char*, SoundGen::Signal (*)()>> effects = {
            {"Count", SoundGen::CountBeep},     {"Go", SoundGen::GoBeep},
            {"GoalTimer", SoundGen::GoalTimer}, {"Winner", SoundGen::Winner},
            {"Rolling", SoundGen::Rolling},     {"Hit", SoundGen::Hit},
            {"Braking", SoundGen::Braking}};
        for (const auto& [name, make] : effects)
            SoundGen::WriteVorbis(audio / "Sounds" / (std::string(name) + ".ogg"), make());
        for (const SoundGen::TrackStyle& style : SoundGen::TrackStyles())
            SoundGen::WriteVorbis(audio / "Music" / (style.name + ".ogg"),
                                  SoundGen::RenderTrack(style));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
