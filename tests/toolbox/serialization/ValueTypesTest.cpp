/*
 * Checks the serializer's value types and text helpers directly, without an object around them.
 * The tests share no state and can run in any order. Opposite conversions, such as fields to ticks
 * and back or Base64 in both directions, are held against the same written-out value, so two
 * errors that cancel out in a round trip still show. Limits are checked by the exception that a
 * value just outside them must raise.
 */
#include "toolbox/serialization/BitArray.h"
#include "toolbox/serialization/DateTime.h"
#include "toolbox/serialization/Dictionary.h"
#include "toolbox/serialization/Exceptions.h"
#include "toolbox/serialization/Guid.h"
#include "toolbox/serialization/Serialization.h"
#include "toolbox/serialization/Utf8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(GuidText, ParsesEveryAcceptedShapeAndFormatsLowerCase) {
    const std::string canonical = "00112233-4455-6677-8899-aabbccddeeff";
    for (const std::string_view text :
         {std::string_view(canonical), std::string_view("{00112233-4455-6677-8899-AABBCCDDEEFF}"),
          std::string_view("(00112233-4455-6677-8899-aabbccddeeff)"),
          std::string_view("00112233445566778899aabbccddeeff")}) {
        EXPECT_EQ(ps::Guid::Parse(text).ToString(), canonical) << text;
    }
    // In turn: empty, one digit short, a hyphen in the wrong place at the right total length, a
    // digit that is not hexadecimal, and brackets that do not match.
    for (const std::string_view text :
         {"", "00112233-4455-6677-8899-aabbccddeef", "0011223344-55-6677-8899-aabbccddeeff",
          "00112233-4455-6677-8899-aabbccddeefg", "{00112233-4455-6677-8899-aabbccddeeff)"}) {
        EXPECT_FALSE(ps::Guid::TryParse(text).has_value()) << text;
    }
    EXPECT_THROW(ps::Guid::Parse("nope"), ps::FormatException);
}

TEST(GuidText, NewGuidsAreVersionFourAndDiffer) {
    const ps::Guid first = ps::Guid::NewGuid();
    const ps::Guid second = ps::Guid::NewGuid();
    EXPECT_NE(first, second);
    // Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the start of the
    // third group, where the version digit stands.
    EXPECT_EQ(first.ToString()[14], '4');
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_TRUE(ps::Guid().IsEmpty());
}

// A tick is 100 ns, counted from the start of year 1, a Monday. For 2020-01-01 that is 737,424
// days of 864,000,000,000 ticks; 737,424 leaves 2 when divided by 7, hence Wednesday.
TEST(DateTimeCalendar, FieldsMatchTheirTicks) {
    struct Case {
        int Year, Month, Day, Hour, Minute, Second, Millisecond;
        std::int64_t Ticks;
        ps::DayOfWeek Weekday;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, ps::DayOfWeek::Monday},
        {2020, 1, 1, 0, 0, 0, 0, 637'134'336'000'000'000, ps::DayOfWeek::Wednesday},
        {2024, 2, 29, 12, 0, 0, 0, 638'448'048'000'000'000, ps::DayOfWeek::Thursday},
        {2026, 12, 23, 14, 30, 15, 123, 639'336'330'151'230'000, ps::DayOfWeek::Wednesday},
        {9999, 12, 31, 23, 59, 59, 999, 3'155'378'975'999'990'000, ps::DayOfWeek::Friday},
    };
    for (const Case& each : cases) {
        const ps::DateTime time(each.Year, each.Month, each.Day, each.Hour, each.Minute,
                                each.Second, each.Millisecond);
        EXPECT_EQ(time.Ticks(), each.Ticks) << each.Year;
        const ps::DateTime fromTicks(each.Ticks);
        EXPECT_EQ(fromTicks.Year(), each.Year);
        EXPECT_EQ(fromTicks.Month(), each.Month);
        EXPECT_EQ(fromTicks.Day(), each.Day);
        EXPECT_EQ(fromTicks.Hour(), each.Hour);
        EXPECT_EQ(fromTicks.Minute(), each.Minute);
        EXPECT_EQ(fromTicks.Second(), each.Second);
        EXPECT_EQ(fromTicks.Millisecond(), each.Millisecond);
        EXPECT_EQ(fromTicks.DayOfWeek(), each.Weekday);
    }
    // 2023 is not a leap year, so the day is refused and not carried over into March.
    EXPECT_THROW(ps::DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(ps::DateTime(-1), std::out_of_range);
}

TEST(DateTimeCalendar, ArithmeticAndClock) {
    const ps::DateTime january31(2024, 1, 31, 8, 0, 0);
    // A day the target month lacks is cut back to its last day: the 29th in 2024, the 28th in
    // 2023.
    EXPECT_EQ(january31.AddMonths(1), ps::DateTime(2024, 2, 29, 8, 0, 0));
    EXPECT_EQ(january31.AddYears(-1).AddMonths(1), ps::DateTime(2023, 2, 28, 8, 0, 0));
    // Fractions of a day count: 36 hours after 08:00 on January 31 is 20:00 on February 1.
    EXPECT_EQ(january31.AddDays(1.5), ps::DateTime(2024, 2, 1, 20, 0, 0));
    EXPECT_EQ(january31 + std::chrono::milliseconds(180000), ps::DateTime(2024, 1, 31, 8, 3, 0));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(
                  ps::DateTime(2024, 1, 31, 8, 3, 0) - january31)
                  .count(),
              180000);
    EXPECT_EQ(january31.ToString(), "2024-01-31T08:00:00.0000000");
    EXPECT_THROW(ps::DateTime::MaxValue().AddMilliseconds(1), std::out_of_range);

    const ps::DateTime now = ps::DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), ps::DateTimeKind::Utc);
    EXPECT_GE(now.Year(), 2024);
    EXPECT_EQ(now.ToLocalTime().ToUniversalTime(), now);
}

TEST(BitArrayBits, KeepsOnlyTheCountedBits) {
    // Nine bits need two bytes, and the second keeps just bit 0 of its 0xFF. Bits fill a byte from
    // the low end, so index 8 is that bit and index 9 is already out of range.
    ps::BitArray bits(Bytes{0xFF, 0xFF}, 9);
    EXPECT_EQ(bits.Bytes().size(), 2u);
    EXPECT_EQ(bits.Bytes()[1], 0x01) << "spare bits of the last byte are cleared";
    bits.Set(0, false);
    EXPECT_FALSE(bits[0]);
    EXPECT_TRUE(bits[8]);
    EXPECT_THROW(bits.Get(9), std::out_of_range);
    // Bits 8 and 9 are the two low bits of the second byte, giving 0x03.
    EXPECT_EQ(ps::BitArray(10, true).Bytes()[1], 0x03);
}

TEST(DictionaryOrder, KeepsInsertionOrderThroughGrowthAndReplacement) {
    ps::Dictionary<std::int32_t, std::int32_t> dictionary;
    std::vector<std::int32_t> inserted;
    for (std::int32_t key = 0; key < 1000; ++key) {
        // 7919 shares no factor with 1000, so the 1000 keys are distinct, and they do not arrive
        // sorted: keys 1 and 2 give 919 * 1024 and 838 * 1024.
        const std::int32_t spread = (key * 7919) % 1000 * 1024;  // keys sharing their low bits
        dictionary.Add(spread, key);
        inserted.push_back(spread);
    }
    // Set on a present key replaces the value and keeps its place in the order, whereas Add on a
    // present key throws.
    dictionary.Set(inserted[10], -1);
    std::vector<std::int32_t> keys;
    for (const auto& [key, value] : dictionary) keys.push_back(key);
    EXPECT_EQ(keys, inserted);
    EXPECT_EQ(dictionary.At(inserted[10]), -1);
    EXPECT_EQ(dictionary.At(inserted[999]), 999);
    // 3 is not a multiple of 1024 and so was not inserted. Find answers a missing key with null,
    // At with an exception.
    EXPECT_EQ(dictionary.Find(3), nullptr);
    EXPECT_THROW(dictionary.Add(inserted[0], 0), std::invalid_argument);
    EXPECT_THROW(dictionary.At(3), std::out_of_range);
}

TEST(AsciiText, OneBytePerUtf16UnitWithQuestionMarks) {
    // "\xFF" is kept apart from "b" because a hex escape would take the b as one more digit.
    const struct {
        std::string Text;
        Bytes Ascii;
    } cases[] = {
        {"a\xC3\xA9", {0x61, 0x3F}},         // a, é
        {"\xE2\x82\xAC!", {0x3F, 0x21}},     // €, !
        {"\xF0\x9F\x98\x80", {0x3F, 0x3F}},  // a surrogate pair is two units
        {"\xFF"
         "b",
         {0x3F, 0x62}},  // a malformed byte
        {"", {}},
    };
    for (const auto& each : cases) EXPECT_EQ(ps::AsciiBytes(each.Text), each.Ascii) << each.Text;
}

TEST(Base64Text, EncodesAndDecodesTheStandardAlphabet) {
    const struct {
        std::string Plain;
        std::string Encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xFB\xFF", "+/8="}};
    for (const auto& each : cases) {
        const Bytes plain(each.Plain.begin(), each.Plain.end());
        EXPECT_EQ(ps::Base64Encode(plain), each.Encoded);
        EXPECT_EQ(ps::Base64Decode(each.Encoded), plain) << each.Encoded;
    }
    // Line breaks between groups are skipped.
    EXPECT_EQ(ps::Base64Decode("Zm9v\r\nYmFy"), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
    // Covers incomplete groups, misplaced or surplus padding, data after padding, the URL
    // alphabet's '-' and a byte outside ASCII.
    for (const std::string_view malformed :
         {"Zm9", "Zm9v=", "Z===", "Zg==Zg==", "Zm-v", "Zg=a", "====", "Zm9v\x80"}) {
        EXPECT_THROW(ps::Base64Decode(malformed), ps::FormatException) << malformed;
    }
}

}  // namespace
