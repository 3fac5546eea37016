#pragma once

#include "service/storage/StoredRecords.h"

#include <cstdint>
#include <span>

namespace Orbvale::Service::Storage {

// Whether a stored code digest is the offered one. Every byte is looked at, so the time taken
// tells nothing about where they differ.
inline bool SameDigest(std::span<const std::uint8_t> stored, const StoredCode::Digest& offered) {
    if (stored.size() != offered.size()) return false;
    std::uint8_t difference = 0;
    for (std::size_t at = 0; at < offered.size(); ++at) difference |= stored[at] ^ offered[at];
    return difference == 0;
}

}  // namespace Orbvale::Service::Storage
