#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A 16-byte identifier. The bytes are kept in the order in which they are stored and sent:
// the first group as a 4-byte little-endian number, the second and third groups as 2-byte
// little-endian numbers, the last eight bytes as they stand.
class Guid {
public:
    static constexpr std::size_t Size = 16;

    constexpr Guid() = default;
    explicit Guid(std::span<const std::uint8_t, Size> bytes);

    // A random (version 4) identifier from the system's secure random source.
    static Guid NewGuid();
    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the same in braces or parentheses, or 32
    // hex digits; throws FormatException otherwise.
    static Guid Parse(std::string_view text);
    static std::optional<Guid> TryParse(std::string_view text);

    // Lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    std::string ToString() const;
    const std::array<std::uint8_t, Size>& ToByteArray() const { return bytes; }
    bool IsEmpty() const { return *this == Guid{}; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, Size> bytes{};
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization

template <>
struct std::hash<Com::Quarnel::PackrelToolbox::Serialization::Guid> {
    std::size_t operator()(const Com::Quarnel::PackrelToolbox::Serialization::Guid& guid) const;
};
