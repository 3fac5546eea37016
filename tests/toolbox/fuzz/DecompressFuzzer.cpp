#include "toolbox/compression/Compression.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Inflating any bytes either fails as invalid data or gives bytes that compress and inflate
// back to themselves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Compression = Com::Quarnel::PackrelToolbox::Compression;
    std::vector<std::uint8_t> inflated;
    try {
        inflated = Compression::Decompress(std::span(data, size));
    } catch (const Compression::InvalidDataException&) {
        return 0;
    }
    if (Compression::Decompress(Compression::Compress(inflated)) != inflated) __builtin_trap();
    return 0;
}
