#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace TexGen {

// One of the game's surface textures; each is a multiplier over its material's colour, so one
// texture serves pieces of every colour in the palette.
struct Texture {
    std::string name;  // file name under content/textures/
    Picture (*make)();
};

const std::vector<Texture>& Textures();

// The ball, wrapped by longitude and latitude: a light shell with an equator band and a
// stripe through the poles, which show it turning however it rolls.
Picture Ball();
// Track pieces: faint panel seams with a fine grain, tiling.
Picture Track();
// Finish areas: a chequered floor, tiling.
Picture Checker();
// The ground below the courses: soft meadow-like patches, tiling.
Picture Ground();
// Moving obstacles and walls: brushed metal with rivets at the panel corners, tiling.
Picture Metal();

}  // namespace TexGen
