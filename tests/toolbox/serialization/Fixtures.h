/*
 * Supplies small record types and two helpers from which serializer tests build values and their
 * expected bytes. Holder wraps a value as the sole property of a class, and Held puts the matching
 * prefix before the value's bytes. The other types differ in how they list members: by key, by
 * position, through a base class or as keyed fields.
 */
#pragma once

#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Small serializable types shared by the serializer tests.
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

namespace SerializationFixtures {

using Bytes = std::vector<std::uint8_t>;

// One keyed property holding a value of T: written 00 (version) | 00 (key) 00 (flag) | value.
template <class T>
struct Holder {
    T Value{};
    static constexpr auto PackrelSerializer = ps::Class(ps::Key(0, &Holder::Value));
};

// The three zeros are version, key and null flag, so this suits only a value that is present; an
// absent one has flag 01 and nothing after it.
inline Bytes Held(Bytes value) {
    value.insert(value.begin(), {0x00, 0x00, 0x00});
    return value;
}

enum class Colour : std::int32_t { None = 0, Red = 1, Green = 2, Blue = 3 };

struct FloatRecord {
    float Value = 0;
    static constexpr auto PackrelSerializer = ps::Class(ps::Key(0, &FloatRecord::Value));
    friend bool operator==(const FloatRecord&, const FloatRecord&) = default;
};

// Written as bare members without version, keys or flags: {2, false} gives 02 00 00.
struct Pair {
    std::int16_t Left = 0;
    bool Right = false;
    static constexpr auto PackrelSerializer = ps::Struct(&Pair::Left, &Pair::Right);
    friend bool operator==(const Pair&, const Pair&) = default;
};

// Data has the lower key and is therefore written first, although Stamp is declared first.
struct Record {
    std::uint8_t Stamp = 0;
    std::vector<std::uint8_t> Data;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Record::Data), ps::Key(1, &Record::Stamp));
};

// Keys interleave across the hierarchy: the base holds 0 and 2, the derived class 1 and 3.
struct Derived : Record {
    std::optional<ps::Guid> Owner;
    std::int32_t Count = 0;
    // The template argument 3 is the version byte. Record supplies keys 0 and 1; key 3 is listed
    // here before key 2, yet the bytes follow key order, so Count comes before Owner.
    static constexpr auto PackrelSerializer =
        ps::Class<3>(ps::Base<Record>(), ps::Key(3, &Derived::Owner), ps::Key(2, &Derived::Count));
};

// Keyed fields follow every property, in declaration order; only reference kinds have a flag.
struct WithFields {
    std::int32_t Plain = 0;
    std::int32_t Property = 0;
    std::optional<std::string> Text;
    std::optional<std::int32_t> Maybe;
    // Property is listed last and has key 1, but is written before the field with key 0.
    static constexpr auto PackrelSerializer =
        ps::Class(ps::KeyedField(0, &WithFields::Plain), ps::KeyedField(2, &WithFields::Text),
                  ps::KeyedField(3, &WithFields::Maybe), ps::Key(1, &WithFields::Property));
};

struct Frame {
    std::uint16_t FrameId = 0;
    float XAxisPressure = 0;
    bool BrakeOn = false;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Frame::FrameId), ps::Key(1, &Frame::XAxisPressure),
                  ps::Key(2, &Frame::BrakeOn));
    friend bool operator==(const Frame&, const Frame&) = default;
};

struct Session {
    ps::Dictionary<std::int32_t, Frame> Frames;
    std::optional<std::string> Name;
    std::vector<Colour> Colours;
    std::optional<ps::DateTime> Ended;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Session::Frames), ps::Key(1, &Session::Name),
                  ps::Key(2, &Session::Colours), ps::Key(3, &Session::Ended));
};

}  // namespace SerializationFixtures
