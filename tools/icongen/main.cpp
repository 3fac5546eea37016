// Writes the game's icon as a PNG of the given size, for the hicolor theme:
//     icongen 48 build/icons/hicolor/48x48/apps/org.orbvale.Orbvale.png
// The build runs it for every size it installs; no image file is kept in the tree.
#include "IconPainting.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    constexpr int LargestSize = 1024;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || size < 16 || size > LargestSize) {
        std::fprintf(stderr, "icongen: SIZE must be 16 to %d pixels, not \"%s\"\n", LargestSize,
                     argv[1]);
        return 2;
    }
    const int side = static_cast<int>(size);
    const auto pixels = IconGen::PaintIcon(side);
    if (!stbi_write_png(argv[2], side, side, 4, pixels.data(), side * 4)) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
