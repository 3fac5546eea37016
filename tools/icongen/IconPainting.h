#pragma once

#include <cstdint>
#include <vector>

namespace IconGen {

// The game's icon, a heavy ball rolling down a tube, painted at `size` x `size` pixels:
// straight (not premultiplied) RGBA, row by row from the top. The picture is described in
// resolution-free coordinates, so every size is the same drawing, sampled 4 x 4 times per pixel.
std::vector<std::uint8_t> PaintIcon(int size);

}  // namespace IconGen
