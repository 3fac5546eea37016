#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ThreeMembers {
    std::int32_t Number = 0;
    std::optional<std::string> Text;
    std::optional<std::string> Missing;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ThreeMembers::Number), ps::Key(1, &ThreeMembers::Text),
                  ps::Key(2, &ThreeMembers::Missing));
};

TEST(GoldenBytes, WorkedExampleOfThreeKeyedProperties) {
    const ThreeMembers value{5, "abc", std::nullopt};
    const Bytes expected{0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01,
                         0x00, 0x03, 0x61, 0x62, 0x63, 0x02, 0x01};
    EXPECT_EQ(ps::Serialize(value), expected);
    const auto read = ps::Deserialize<ThreeMembers>(expected);
    EXPECT_EQ(read.Number, 5);
    EXPECT_EQ(read.Text, "abc");
    EXPECT_FALSE(read.Missing.has_value());
}

}  // namespace
