#pragma once

#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The member types the protocol's records are made of.
namespace Com::Quarnel::Tallyo {

namespace ps = PackrelToolbox::Serialization;

using ps::DateTime;
using ps::Guid;

using Bytes = std::vector<std::uint8_t>;
// Text that may be null; a null text goes over the wire as the null flag alone.
using Text = std::optional<std::string>;

}  // namespace Com::Quarnel::Tallyo
