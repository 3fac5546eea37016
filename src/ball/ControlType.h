#pragma once

#include <cstdint>

namespace Orbvale {

// The control schemes; one is active per level.
enum class ControlType : std::int32_t {
    Accelerometer = 0,
    Keyboard = 1,
    OnScreen = 2,
    ViewReply = 3,
    AdminVerify = 4,
};

}  // namespace Orbvale
