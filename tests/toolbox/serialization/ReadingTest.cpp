/*
 * Checks what ps::Deserialize makes of bytes, both those ps::Serialize has just produced and those
 * spelled out by hand. As the literals show, an object is a version byte followed by its members
 * in declared order; a member is a key byte, a null flag byte and its value, integers low byte
 * first. The structs at the top supply defaults, nesting and version numbers to read into. Bad
 * data runs through tables of named cases, grouped by the exception type they must raise.
 */
#include "Fixtures.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace SerializationFixtures;

namespace {

// The defaults are neither zero nor empty, so a member the reader left alone can be told from one
// it set to a null or zero value.
struct Defaults {
    std::int32_t Number = 42;
    std::optional<std::string> Text = "kept";
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Defaults::Number), ps::Key(1, &Defaults::Text));
};

struct Outer {
    Defaults Inner;
    std::int32_t After = 0;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Outer::Inner), ps::Key(1, &Outer::After));
};

// Deriving from ps::IPackrelSerializer supplies the hook that lets older data be read; VersionTwo
// below has the same version and layout but no hook, and is refused.
struct Upgradable : ps::IPackrelSerializer {
    std::int32_t Number = 0;
    // Not named in PackrelSerializer, so the hook fills it and not the data; one entry stands for
    // one call.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> Upgrades;
    void OnUpgrade(std::uint8_t oldVersion, std::uint8_t newVersion) override {
        Upgrades.emplace_back(oldVersion, newVersion);
    }
    static constexpr auto PackrelSerializer = ps::Class<2>(ps::Key(0, &Upgradable::Number));
};

struct VersionTwo {
    std::int32_t Number = 0;
    static constexpr auto PackrelSerializer = ps::Class<2>(ps::Key(0, &VersionTwo::Number));
};

TEST(Reading, RoundTripKeepsEveryMember) {
    Session session;
    // Keys go in as 0, 5, 1, so that insertion order differs from sorted order.
    session.Frames.Add(0, {0, -0.5f, true});
    session.Frames.Add(5, {5, 1.0f, false});
    session.Frames.Add(1, {1, 0, true});
    session.Name = "run";
    session.Colours = {Colour::Green, Colour::Red};
    session.Ended = ps::DateTime(2026, 12, 23, 14, 30, 15, 123);

    const Session read = ps::Deserialize<Session>(ps::Serialize(session));
    EXPECT_EQ(read.Frames, session.Frames);
    EXPECT_EQ(read.Name, session.Name);
    EXPECT_EQ(read.Colours, session.Colours);
    EXPECT_EQ(read.Ended, session.Ended);
    std::vector<std::int32_t> keys;
    for (const auto& [key, frame] : read.Frames) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{0, 5, 1})) << "insertion order is kept";
}

TEST(Reading, DataEndingBetweenMembersKeepsConstructedValues) {
    const auto versionOnly = ps::Deserialize<Defaults>(Bytes{0x00});
    EXPECT_EQ(versionOnly.Number, 42);
    EXPECT_EQ(versionOnly.Text, "kept");

    // Version 0, key 0, flag 0, then the number 7. The data stops where key 1 would start, which
    // is a normal end; stopping inside a member is an error, as the end-of-data cases below show.
    const auto firstOnly = ps::Deserialize<Defaults>(Bytes{0x00, 0x00, 0x00, 0x07, 0, 0, 0});
    EXPECT_EQ(firstOnly.Number, 7);
    EXPECT_EQ(firstOnly.Text, "kept");

    // The version test still runs on a version byte alone.
    EXPECT_THROW(ps::Deserialize<VersionTwo>(Bytes{0x00}), ps::SerializationException);
}

TEST(Reading, TrailingBytesAreIgnored) {
    const auto read = ps::Deserialize<Holder<std::int32_t>>(Bytes{0, 0, 0, 9, 0, 0, 0, 0xEE, 0xEE});
    EXPECT_EQ(read.Value, 9);
}

TEST(Reading, NullFlagOnValueTypeGivesZeroAndOnReferenceGivesEmpty) {
    // Null flag 1 with no value after it. Of the three types here, std::optional is the one that
    // can tell null from empty.
    EXPECT_EQ(ps::Deserialize<Holder<std::int32_t>>(Bytes{0, 0, 1}).Value, 0);
    EXPECT_EQ(ps::Deserialize<Holder<std::string>>(Bytes{0, 0, 1}).Value, "");
    EXPECT_EQ(ps::Deserialize<Holder<std::optional<std::string>>>(Bytes{0, 0, 1}).Value,
              std::nullopt);
}

TEST(Reading, EnumerationKeepsOnlyItsLowByte) {
    // -1 has 32 one-bits; one byte 0xFF is written and widened without a sign on reading, so 255
    // comes back.
    const auto bytes = ps::Serialize(Holder<Colour>{static_cast<Colour>(-1)});
    EXPECT_EQ(bytes, Held({0xFF}));
    EXPECT_EQ(static_cast<std::int32_t>(ps::Deserialize<Holder<Colour>>(bytes).Value), 255);
}

TEST(Reading, DateTimeComesBackUnspecified) {
    const ps::DateTime utc = ps::DateTime::UtcNow();
    const auto read =
        ps::Deserialize<Holder<ps::DateTime>>(ps::Serialize(Holder<ps::DateTime>{utc}));
    EXPECT_EQ(read.Value.Ticks(), utc.Ticks());
    EXPECT_EQ(read.Value.Kind(), ps::DateTimeKind::Unspecified);
}

TEST(Reading, OlderVersionCallsTheUpgradeHookAfterAllMembers) {
    const auto read = ps::Deserialize<Upgradable>(Bytes{0x01, 0x00, 0x00, 0x03, 0, 0, 0});
    EXPECT_EQ(read.Number, 3);
    ASSERT_EQ(read.Upgrades.size(), 1u);
    EXPECT_EQ(read.Upgrades[0], (std::pair<std::uint8_t, std::uint8_t>{1, 2}));
}

TEST(Reading, DeserializeIntoExistingObjectFillsIt) {
    Defaults existing;
    // Text staying "old", and not turning into "kept", shows that the object is filled without
    // being reset first.
    existing.Number = 1;
    existing.Text = "old";
    ps::Deserialize(Bytes{0x00, 0x00, 0x00, 0x07, 0, 0, 0}, existing);
    EXPECT_EQ(existing.Number, 7);
    EXPECT_EQ(existing.Text, "old");
}

TEST(Reading, FromBase64) {
    const Bytes bytes = ps::Serialize(Holder<std::string>{"hello"});
    EXPECT_EQ(ps::Deserialize<Holder<std::string>>(ps::Base64Encode(bytes)).Value, "hello");
}

// Bad data of every kind fails with its own error and the message callers rely on.
TEST(Reading, BadDataFailsWithItsError) {
    struct Case {
        std::string Name;
        std::function<void()> Read;
        std::string Message;  // empty: any message
    };
    // The exception argument serves for its type alone: decltype names the type to catch, and the
    // object's own text is not compared. Types derived from it pass too. The std::exception
    // handler must stay second, or it would catch the expected error first.
    auto failsAs = [](const Case& each, auto exampleException) {
        try {
            each.Read();
            ADD_FAILURE() << each.Name << ": no failure";
        } catch (const decltype(exampleException)& error) {
            if (!each.Message.empty()) {
                EXPECT_EQ(std::string(error.what()), each.Message) << each.Name;
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << each.Name << ": unexpected failure " << error.what();
        }
    };
    const std::string noOrder = "No Order Information Found";
    const std::string noUpgrade = "No upgrade available for class versions";

    const std::vector<Case> serializerErrors{
        {"wrong key",
         [] {
             ps::Deserialize<Defaults>(Bytes{0x00, 0x01, 0x00});
         },
         noOrder},
        {"nested object missing its last member takes the next bytes",
         [] {
             // The inner object stops after Number = 1. Its reader takes the outer key 1 as the
             // key of Text, the next zero as the flag and another as length 0. Outer then finds 0
             // where its own key 1 is due. So a nested object cannot leave out its last member as
             // an outermost one can.
             ps::Deserialize<Outer>(
                 Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0x01, 0x00, 0, 0, 0, 0});
         },
         noOrder},
        {"other version without hook",
         [] {
             ps::Deserialize<VersionTwo>(Bytes{0x00, 0x00, 0x00, 1, 0, 0, 0});
         },
         noUpgrade},
    };
    for (const Case& each : serializerErrors) failsAs(each, ps::SerializationException(""));

    const std::vector<Case> endOfData{
        {"empty data", [] { ps::Deserialize<Defaults>(Bytes{}); }, ""},
        {"ends inside a value",
         [] {
             ps::Deserialize<Defaults>(Bytes{0x00, 0x00, 0x00, 0x07});
         },
         ""},
        {"ends after a key",
         [] {
             ps::Deserialize<Defaults>(Bytes{0x00, 0x00});
         },
         ""},
        {"string longer than the data",
         [] {
             ps::Deserialize<Holder<std::string>>(Held({0x05, 0x61}));
         },
         ""},
        {"huge byte array count",
         [] {
             // The count is 2147483647 with no elements behind it. The error must be the end of
             // the data and not a failed allocation, so memory cannot simply be reserved by the
             // count.
             ps::Deserialize<Holder<Bytes>>(Held({0xFF, 0xFF, 0xFF, 0x7F}));
         },
         ""},
        {"huge object array count",
         [] {
             ps::Deserialize<Holder<std::vector<FloatRecord>>>(
                 Held({0xFF, 0xFF, 0xFF, 0x7F, 0x00}));
         },
         ""},
        {"huge dictionary count",
         [] {
             ps::Deserialize<Session>(Bytes{0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0});
         },
         ""},
        {"huge bit count",
         [] {
             ps::Deserialize<Holder<ps::BitArray>>(Held({0xFF, 0xFF, 0xFF, 0x7F}));
         },
         ""},
        {"missing dictionary value",
         [] {
             ps::Deserialize<Holder<ps::Dictionary<std::int32_t, std::int32_t>>>(
                 Held({1, 0, 0, 0, 7, 0, 0, 0}));
         },
         ""},
    };
    for (const Case& each : endOfData) failsAs(each, ps::EndOfDataException());

    const std::vector<Case> argumentErrors{
        {"negative array count",
         [] {
             // FF FF FF FF is -1, which is a bad argument and not a shortage of data.
             ps::Deserialize<Holder<Bytes>>(Held({0xFF, 0xFF, 0xFF, 0xFF}));
         },
         ""},
        {"negative bit count",
         [] {
             ps::Deserialize<Holder<ps::BitArray>>(Held({0xFF, 0xFF, 0xFF, 0xFF}));
         },
         ""},
        {"repeated dictionary key",
         [] {
             ps::Deserialize<Holder<ps::Dictionary<std::int32_t, bool>>>(
                 Held({2, 0, 0, 0, 7, 0, 0, 0, 1, 7, 0, 0, 0, 0}));
         },
         "An item with the same key has already been added"},
    };
    for (const Case& each : argumentErrors) failsAs(each, std::invalid_argument(""));

    const std::vector<Case> formatErrors{
        {"length prefix over five bytes",
         [] {
             // The prefix carries seven bits per byte, and a set top bit announces another byte.
             // Five bytes already cover 32 bits, so a sixth is refused.
             ps::Deserialize<Holder<std::string>>(Held({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}));
         },
         ""},
        {"negative length prefix",
         [] {
             // Four times seven one-bits and four more from 0x0F make 32, which is -1 as a signed
             // length.
             ps::Deserialize<Holder<std::string>>(Held({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
         },
         ""},
        {"stray continuation byte as character",
         [] { ps::Deserialize<Holder<char16_t>>(Held({0x80})); }, ""},
        {"four-byte character",
         [] {
             // U+1F600 needs two UTF-16 units and cannot fit one char16_t.
             ps::Deserialize<Holder<char16_t>>(Held({0xF0, 0x9F, 0x98, 0x80}));
         },
         ""},
        {"encoded surrogate",
         [] {
             ps::Deserialize<Holder<char16_t>>(Held({0xED, 0xA0, 0x80}));
         },
         ""},
        {"decimal scale over 28",
         [] {
             ps::Deserialize<Holder<ps::Decimal>>(
                 Held({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0}));
         },
         ""},
        {"bad Base64", [] { ps::Deserialize<Holder<std::int32_t>>(std::string_view("AA*A")); }, ""},
    };
    for (const Case& each : formatErrors) failsAs(each, ps::FormatException(""));

    failsAs({"ticks past year 9999",
             [] {
                 // The largest signed 64-bit number, about 9.2e18 ticks; year 9999 ends near
                 // 3.16e18.
                 ps::Deserialize<Holder<ps::DateTime>>(
                     Held({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
             },
             ""},
            std::out_of_range(""));
}

TEST(Writing, LoneSurrogateCannotBeWritten) {
    EXPECT_THROW(ps::Serialize(Holder<char16_t>{u'\xD800'}), std::invalid_argument);
}

}  // namespace
