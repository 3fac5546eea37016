/*
 * Pins the serializer's byte format by comparing values with hand-written bytes. Golden serializes
 * a value, also reads the expected bytes and writes them again, and keeps both results in a Case;
 * ExpectCases then compares them. HeldValue does the same for a single value inside a Holder, so
 * its case lists just the value's own bytes. Since bytes are compared and not objects, the tested
 * types need no equality operator.
 */
#include "Fixtures.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace SerializationFixtures;

namespace {

// What a type writes and what re-writing a read of the expected bytes gives: both must be
// the expected bytes.
struct Case {
    std::string Name;
    Bytes Written;
    Bytes Rewritten;
    Bytes Expected;
};

// Braces evaluate their parts from left to right, so expected is read by Deserialize before the
// last part moves it away. Written as arguments of a plain function call, these steps would have
// no fixed order.
template <class T>
Case Golden(std::string name, const T& value, Bytes expected) {
    return {std::move(name), ps::Serialize(value), ps::Serialize(ps::Deserialize<T>(expected)),
            std::move(expected)};
}

// Only for values whose property flag is 00. Absent values have 01 there, so those cases call
// Golden with the full bytes.
template <class T>
Case HeldValue(std::string name, T value, Bytes valueBytes) {
    return Golden(std::move(name), Holder<T>{std::move(value)}, Held(std::move(valueBytes)));
}

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& each : cases) {
        EXPECT_EQ(each.Written, each.Expected) << each.Name;
        EXPECT_EQ(each.Rewritten, each.Expected) << each.Name << " (read back)";
    }
}

struct ThreeMembers {
    std::int32_t Number = 0;
    std::optional<std::string> Text;
    std::optional<std::string> Missing;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ThreeMembers::Number), ps::Key(1, &ThreeMembers::Text),
                  ps::Key(2, &ThreeMembers::Missing));
};

// Its one key is 8, which shows that keys need not start at 0 and are written as they are.
struct EndTime {
    std::optional<ps::DateTime> End;
    static constexpr auto PackrelSerializer = ps::Class(ps::Key(8, &EndTime::End));
};

struct NoMembers {
    static constexpr auto PackrelSerializer = ps::Class<7>();
};

ps::Dictionary<std::int32_t, FloatRecord> SevenToOne() {
    ps::Dictionary<std::int32_t, FloatRecord> dictionary;
    dictionary.Add(7, {1.0f});
    return dictionary;
}

// The first case reads as version 00, then key 00, flag 00 and the number 5 in four bytes, then
// key 01, flag 00, length 3 and "abc", then key 02 with flag 01 and no value. A set nullable date
// has two marks before its eight bytes: the property flag 00 and a has-value byte 01. In the
// dictionary, a four-byte count and the key 7 lead straight into the object's own seven bytes,
// with no null flag between them.
TEST(GoldenBytes, WorkedExamples) {
    const ps::DateTime date(2020, 1, 1);
    ExpectCases({
        Golden("three keyed properties", ThreeMembers{5, "abc", std::nullopt},
               {0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x61, 0x62, 0x63, 0x02,
                0x01}),
        Golden("empty nullable date", EndTime{}, {0x00, 0x08, 0x01}),
        Golden("set nullable date", EndTime{date},
               {0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x7c, 0x8b, 0x4d, 0x8e, 0xd7, 0x08}),
        HeldValue("dictionary of objects", SevenToOne(),
                  {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x80, 0x3F}),
        HeldValue("enumeration array", std::vector<Colour>{Colour::Red, Colour::Blue},
                  {0x02, 0x00, 0x00, 0x00, 0x01, 0x03}),
        Golden("class without keyed members", NoMembers{}, {0x07}),
    });
}

// Numbers are little-endian. The decimal ends with its flags word, where 0x80020000 means negative
// with scale 2, so 1 becomes -0.01. A GUID has its first three groups reversed and the last eight
// bytes in reading order. The offset is in minutes: -330 is 0xFEB6, written B6 FE, and the clock
// time before it is not shifted by it. The bit array's count is in bits, so 9 is followed by two
// bytes. Characters are UTF-8 without a length.
TEST(GoldenBytes, ValueKinds) {
    ExpectCases({
        HeldValue<std::uint8_t>("uint8", 0xAB, {0xAB}),
        HeldValue<std::int8_t>("int8", -2, {0xFE}),
        HeldValue<std::int16_t>("int16", -2, {0xFE, 0xFF}),
        HeldValue<std::uint16_t>("uint16", 0x1234, {0x34, 0x12}),
        HeldValue<std::int32_t>("int32", -1, {0xFF, 0xFF, 0xFF, 0xFF}),
        HeldValue<std::uint32_t>("uint32", 0x01020304, {0x04, 0x03, 0x02, 0x01}),
        HeldValue<std::int64_t>("int64", -2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        HeldValue<std::uint64_t>("uint64", 1, {0x01, 0, 0, 0, 0, 0, 0, 0}),
        HeldValue("float", 1.0f, {0x00, 0x00, 0x80, 0x3F}),
        HeldValue("double", 1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
        HeldValue("decimal -0.01", ps::Decimal{1, 0, 0, 0x8002'0000u},
                  {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x02, 0x80}),
        HeldValue("ASCII character", u'A', {0x41}),
        HeldValue("two-byte character", u'\u00E9', {0xC3, 0xA9}),
        HeldValue("three-byte character", u'\u20AC', {0xE2, 0x82, 0xAC}),
        HeldValue("true", true, {0x01}),
        HeldValue("false", false, {0x00}),
        HeldValue("empty string", std::string(), {0x00}),
        HeldValue("string", std::string("abc"), {0x03, 0x61, 0x62, 0x63}),
        HeldValue("GUID", ps::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff"),
                  {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb, 0xcc,
                   0xdd, 0xee, 0xff}),
        HeldValue("date-time", ps::DateTime(2020, 1, 1, 0, 0, 0, 0, ps::DateTimeKind::Utc),
                  {0x00, 0x00, 0x7c, 0x8b, 0x4d, 0x8e, 0xd7, 0x08}),
        HeldValue("date-time with offset -5:30",
                  ps::DateTimeOffset(ps::DateTime(2020, 1, 1), -std::chrono::minutes(330)),
                  {0x00, 0x00, 0x7c, 0x8b, 0x4d, 0x8e, 0xd7, 0x08, 0xB6, 0xFE}),
        HeldValue("bit array of 0 bits", ps::BitArray(0), {0x00, 0x00, 0x00, 0x00}),
        HeldValue("bit array of 9 bits", ps::BitArray(Bytes{0x01, 0x01}, 9),
                  {0x09, 0x00, 0x00, 0x00, 0x01, 0x01}),
        HeldValue("enumeration", Colour::Blue, {0x03}),
    });
}

// Seven bits go into each byte, lowest first, with the high bit set when more follow. For 300 the
// low seven bits are 0x2C, which becomes AC, and 300 >> 7 leaves 02. The cases 127 and 128 are the
// edge between one and two bytes, and 16384 is the first length that needs three.
TEST(GoldenBytes, StringLengthIsLeb128) {
    const struct {
        std::size_t Length;
        Bytes Prefix;
    } cases[] = {
        {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {16384, {0x80, 0x80, 0x01}}};
    for (const auto& each : cases) {
        const std::string text(each.Length, 'a');
        Bytes valueBytes = each.Prefix;
        valueBytes.insert(valueBytes.end(), text.begin(), text.end());
        ExpectCases({HeldValue("string of " + std::to_string(each.Length), text, valueBytes)});
    }
}

// Lists and dictionaries begin with a four-byte count, unlike the variable length of a string. An
// empty list is still present, with flag 00 and count 0, and so differs from an absent value,
// which stops at flag 01. A present optional number or struct has a has-value byte 01 after the
// property flag. Structs in an array follow one another bare, while objects each repeat their
// version, key and flag.
TEST(GoldenBytes, Composites) {
    ps::Dictionary<std::string, std::int32_t> byName;
    byName.Add("k", 2);
    ExpectCases({
        HeldValue("empty byte array", Bytes{}, {0x00, 0x00, 0x00, 0x00}),
        HeldValue("byte array", Bytes{1, 2}, {0x02, 0x00, 0x00, 0x00, 0x01, 0x02}),
        HeldValue("empty list", std::vector<std::string>{}, {0x00, 0x00, 0x00, 0x00}),
        HeldValue("int16 array", std::vector<std::int16_t>{1, -1},
                  {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF}),
        HeldValue("string list", std::vector<std::string>{"a"},
                  {0x01, 0x00, 0x00, 0x00, 0x01, 0x61}),
        HeldValue("bool array", std::vector<bool>{true, false},
                  {0x02, 0x00, 0x00, 0x00, 0x01, 0x00}),
        HeldValue("object array", std::vector<FloatRecord>{{1.0f}},
                  {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F}),
        HeldValue("struct array", std::vector<Pair>{{-1, true}},
                  {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01}),
        HeldValue("empty dictionary", ps::Dictionary<std::int32_t, FloatRecord>{},
                  {0x00, 0x00, 0x00, 0x00}),
        HeldValue("dictionary of strings", byName,
                  {0x01, 0x00, 0x00, 0x00, 0x01, 0x6B, 0x02, 0x00, 0x00, 0x00}),
        Golden("empty optional value", Holder<std::optional<std::int32_t>>{}, {0x00, 0x00, 0x01}),
        HeldValue("present optional value", std::optional<std::int32_t>(5),
                  {0x01, 0x05, 0x00, 0x00, 0x00}),
        HeldValue("present optional struct", std::optional<Pair>(Pair{2, true}),
                  {0x01, 0x02, 0x00, 0x01}),
        HeldValue("struct", Pair{2, false}, {0x02, 0x00, 0x00}),
        HeldValue("nested object", FloatRecord{1.0f}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F}),
        Golden("absent object", Holder<std::optional<FloatRecord>>{}, {0x00, 0x00, 0x01}),
    });
}

// One version byte, the derived class's 3, stands for the whole hierarchy; the base adds none. The
// has-value byte of an optional field runs the other way from a property flag: for key 3 of
// WithFields, 00 means absent, whereas for key 3 of Derived, 01 does.
TEST(GoldenBytes, BaseAndDerivedKeysInterleaveAndFieldsFollowProperties) {
    Derived derived;
    derived.Data = {0xAA};
    derived.Stamp = 9;
    derived.Count = 2;
    WithFields withFields;
    withFields.Plain = 1;
    withFields.Property = 4;
    withFields.Text = "x";
    ExpectCases({
        Golden("derived", derived,
               {0x03,                                      // the derived class's version
                0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xAA,  // key 0 (base): Data
                0x01, 0x00, 0x09,                          // key 1 (base): Stamp
                0x02, 0x00, 0x02, 0x00, 0x00, 0x00,        // key 2 (derived): Count
                0x03, 0x01}),                              // key 3 (derived): no Owner
        Golden("keyed fields", withFields,
               {0x00,                                // version
                0x01, 0x00, 0x04, 0x00, 0x00, 0x00,  // property key 1
                0x00, 0x01, 0x00, 0x00, 0x00,        // value-typed field: no null flag
                0x02, 0x00, 0x01, 0x78,              // reference field: null flag, then text
                0x03, 0x00}),                        // optional value field: has-value flag only
    });
}

}  // namespace
