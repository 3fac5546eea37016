/*
 * Gives the fuzz targets one root type, Envelope, whose optional Session and list of Sessions lead
 * to the other records here. The static PackrelSerializer member of a type lists what goes into
 * its bytes, in keyed form for a class and by position for a struct. Keys are part of those bytes,
 * so renumbering them changes what an already collected input means.
 */
#pragma once

#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A few nested classes that between them use every value kind and composite kind.
namespace FuzzedRecords {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

enum class Kind : std::int32_t { None = 0, First = 1, Second = 2 };

// Described with Struct, so its members have no keys and their listed order alone fixes the
// layout.
struct Point {
    float X = 0;
    double Y = 0;
    std::int8_t Z = 0;
    static constexpr auto PackrelSerializer = ps::Struct(&Point::X, &Point::Y, &Point::Z);
};

struct Frame {
    std::uint16_t FrameId = 0;
    float Seconds = 0;
    bool BrakeOn = false;
    char16_t Letter = u'a';
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Frame::FrameId), ps::Key(1, &Frame::Seconds),
                  ps::Key(2, &Frame::BrakeOn), ps::Key(3, &Frame::Letter));
};

struct Record {
    std::vector<std::uint8_t> Data;
    Kind Status = Kind::None;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Record::Data), ps::Key(1, &Record::Status));
};

struct Session : Record {
    ps::Guid Id;
    std::optional<ps::Guid> Owner;
    ps::DateTime Start;
    std::optional<ps::DateTime> End;
    ps::DateTimeOffset Local;
    ps::Decimal Amount;
    ps::BitArray Brakes;
    std::optional<std::string> Name;
    std::vector<Kind> Kinds;
    std::vector<Point> Points;
    std::vector<std::string> Tags;
    ps::Dictionary<std::int32_t, Frame> Frames;
    ps::Dictionary<std::string, std::int64_t> Counters;
    std::optional<Point> Origin;
    std::optional<Frame> Last;
    std::uint32_t Plain = 0;
    std::optional<std::vector<std::uint16_t>> Extra;
    // Record already uses keys 0 and 1, so the numbering goes on at 2. Keys 17 and 18 are keyed
    // fields, which are written after the properties: one plain value and one optional list.
    static constexpr auto PackrelSerializer = ps::Class(
        ps::Base<Record>(), ps::Key(2, &Session::Id), ps::Key(3, &Session::Owner),
        ps::Key(4, &Session::Start), ps::Key(5, &Session::End), ps::Key(6, &Session::Local),
        ps::Key(7, &Session::Amount), ps::Key(8, &Session::Brakes), ps::Key(9, &Session::Name),
        ps::Key(10, &Session::Kinds), ps::Key(11, &Session::Points), ps::Key(12, &Session::Tags),
        ps::Key(13, &Session::Frames), ps::Key(14, &Session::Counters),
        ps::Key(15, &Session::Origin), ps::Key(16, &Session::Last),
        ps::KeyedField(17, &Session::Plain), ps::KeyedField(18, &Session::Extra));
};

struct Envelope {
    std::optional<Session> Payload;
    std::vector<Session> History;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Envelope::Payload), ps::Key(1, &Envelope::History));
};

}  // namespace FuzzedRecords
