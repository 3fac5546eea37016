#pragma once

#include <cstdint>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A 128-bit decimal number in its stored form: a 96-bit magnitude (Lo, Mid, Hi) and Flags
// holding the scale (0 to 28) in bits 16 to 23 and the sign in bit 31. Equality compares the
// representation, so 1.0 and 1.00 differ.
struct Decimal {
    std::uint32_t Lo = 0;
    std::uint32_t Mid = 0;
    std::uint32_t Hi = 0;
    std::uint32_t Flags = 0;

    static constexpr std::uint32_t SignBit = 0x8000'0000u;
    static constexpr std::uint32_t ScaleMask = 0x00FF'0000u;
    static constexpr int MaxScale = 28;

    constexpr int Scale() const { return static_cast<int>((Flags & ScaleMask) >> 16); }
    constexpr bool IsNegative() const { return (Flags & SignBit) != 0; }
    // Only the scale and sign bits may be set, and the scale is at most 28.
    constexpr bool IsValid() const {
        return (Flags & ~(SignBit | ScaleMask)) == 0 && Scale() <= MaxScale;
    }

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
