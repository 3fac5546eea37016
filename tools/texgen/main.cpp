// Writes the game's surface textures under the given content folder's textures/:
//     texgen content
// The pictures depend only on this program, so the committed files can be regenerated at will.
#include "Textures.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures";
    try {
        std::filesystem::create_directories(folder);
        for (const TexGen::Texture& texture : TexGen::Textures())
            texture.make().WritePng(folder / texture.name);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "texgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
