#include "Fixtures.h"
#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace SerializationFixtures;

// Which member types a declaration accepts is decided at compile time; these are the rules a
// wrong change to the type categories would break.
namespace {

enum class SmallEnum : std::uint8_t { A };
struct Undeclared {
    int Value = 0;
};

// Carried by the format.
static_assert(ps::MemberType<std::int32_t> && ps::MemberType<char16_t> &&
              ps::MemberType<ps::Decimal> && ps::MemberType<ps::DateTimeOffset>);
static_assert(ps::MemberType<std::vector<std::uint8_t>> && ps::MemberType<std::vector<Colour>> &&
              ps::MemberType<std::vector<Pair>> && ps::MemberType<std::vector<FloatRecord>>);
static_assert(ps::MemberType<ps::Dictionary<ps::Guid, FloatRecord>> &&
              ps::MemberType<ps::Dictionary<std::string, Pair>>);
static_assert(ps::MemberType<std::optional<ps::Guid>> && ps::MemberType<std::optional<Pair>> &&
              ps::MemberType<std::optional<std::string>> &&
              ps::MemberType<std::optional<FloatRecord>>);

// Not carried: element kinds the format leaves open, keys that are not value kinds, enumerations
// of another width, C++ char, pointers, undeclared classes and standard containers it does not
// know.
static_assert(!ps::MemberType<std::vector<ps::Guid>> &&
              !ps::MemberType<std::vector<ps::DateTime>> &&
              !ps::MemberType<std::vector<ps::BitArray>> &&
              !ps::MemberType<std::vector<std::vector<std::uint8_t>>> &&
              !ps::MemberType<std::vector<std::optional<std::int32_t>>>);
static_assert(!ps::MemberType<ps::Dictionary<FloatRecord, std::int32_t>> &&
              !ps::MemberType<ps::Dictionary<std::int32_t, std::vector<std::int32_t>>>);
static_assert(!ps::MemberType<SmallEnum> && !ps::MemberType<char> && !ps::MemberType<int*> &&
              !ps::MemberType<Undeclared> && !ps::MemberType<std::unique_ptr<FloatRecord>> &&
              !ps::MemberType<std::map<std::int32_t, std::int32_t>>);
static_assert(!ps::MemberType<std::optional<std::optional<std::int32_t>>>);

}  // namespace
