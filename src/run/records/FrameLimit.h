#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace Com::Quarnel::SharedData {

// Frame ids are 16-bit, so a recording holds at most this many frames.
constexpr std::size_t MaxFrames = 65536;

// Refuses a further frame instead of letting the 16-bit id wrap onto frame 0.
inline void CheckRoomForFrame(std::size_t framesHeld) {
    if (framesHeld >= MaxFrames) throw std::length_error("The recording holds 65536 frames");
}

}  // namespace Com::Quarnel::SharedData
