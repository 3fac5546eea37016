#include "toolbox/serialization/Exceptions.h"
#include "toolbox/serialization/Serialization.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Decoding any text either fails with a format error or gives bytes that encode and decode
// back to themselves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
    std::vector<std::uint8_t> decoded;
    try {
        decoded = ps::Base64Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ps::FormatException&) {
        return 0;
    }
    if (ps::Base64Decode(ps::Base64Encode(decoded)) != decoded) __builtin_trap();
    return 0;
}
