#pragma once

#include "toolbox/serialization/Declaration.h"
#include "toolbox/serialization/TypeKinds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// The member order of a serializable class, worked out at compile time from its descriptor:
// the keyed properties by ascending key (a stable sort, so base and derived keys interleave),
// then the keyed fields in the order they were declared.
template <SerializableClass T>
struct ClassLayout {
    static constexpr const auto& Descriptor = DescriptorOf<T>();
    using Members = std::remove_cvref_t<decltype(Descriptor.Members)>;
    static constexpr std::size_t Count = std::tuple_size_v<Members>;
    static constexpr std::uint8_t Version = Descriptor.Version;

    template <std::size_t Index>
    using MemberAt = std::tuple_element_t<Index, Members>;

    static constexpr std::array<std::size_t, Count> Order = [] {
        std::array<std::uint8_t, Count> keys{};
        std::array<bool, Count> isField{};
        std::apply(
            [&](const auto&... members) {
                std::size_t index = 0;
                ((keys[index] = members.Order, isField[index] = members.Role == MemberRole::Field,
                  ++index),
                 ...);
            },
            Descriptor.Members);
        // Insertion sort: stable, and usable at compile time.
        auto before = [&](std::size_t left, std::size_t right) {
            if (isField[left] != isField[right]) return !isField[left];
            return !isField[left] && keys[left] < keys[right];
        };
        std::array<std::size_t, Count> order{};
        for (std::size_t index = 0; index < Count; ++index) {
            std::size_t at = index;
            for (; at > 0 && before(index, order[at - 1]); --at) order[at] = order[at - 1];
            order[at] = index;
        }
        return order;
    }();

    static constexpr bool KeysAreUnique = [] {
        std::array<bool, 256> seen{};
        bool unique = true;
        std::apply(
            [&](const auto&... members) {
                ((unique = unique && !seen[members.Order], seen[members.Order] = true), ...);
            },
            Descriptor.Members);
        return unique;
    }();

    static constexpr bool MemberTypesAreSupported = [] {
        return []<std::size_t... Index>(std::index_sequence<Index...>) {
            return (MemberType<typename MemberAt<Index>::MemberType> && ...);
        }
        (std::make_index_sequence<Count>{});
    }();
};

template <SerializableStruct T>
struct StructFields {
    static constexpr const auto& Descriptor = DescriptorOf<T>();
    using Fields = std::remove_cvref_t<decltype(Descriptor.Fields)>;
    static constexpr std::size_t Count = std::tuple_size_v<Fields>;

    template <std::size_t Index>
    using FieldType =
        std::remove_cvref_t<decltype(std::declval<T&>().*std::get<Index>(Descriptor.Fields))>;

    static constexpr bool FieldsAreValueKinds = [] {
        return []<std::size_t... Index>(std::index_sequence<Index...>) {
            return (ValueKind<FieldType<Index>> && ...);
        }
        (std::make_index_sequence<Count>{});
    }();
};

// The fewest bytes any value of the type can take, so that a count read from the data can be
// checked against the bytes that remain before anything is allocated.
template <class T>
constexpr std::uint64_t MinEncodedSize() {
    if constexpr (Integer<T> || FloatingPoint<T>) {
        return sizeof(T);
    } else if constexpr (std::same_as<T, Decimal> || std::same_as<T, Guid>) {
        return 16;
    } else if constexpr (std::same_as<T, DateTime>) {
        return 8;
    } else if constexpr (std::same_as<T, DateTimeOffset>) {
        return 10;
    } else if constexpr (std::same_as<T, BitArray> || IsVectorType<T> || IsDictionaryType<T>) {
        return 4;
    } else if constexpr (SerializableStruct<T>) {
        return []<std::size_t... Index>(std::index_sequence<Index...>) {
            return (std::uint64_t{0} + ... +
                    MinEncodedSize<typename StructFields<T>::template FieldType<Index>>());
        }
        (std::make_index_sequence<StructFields<T>::Count>{});
    } else {
        // bool, character, string, enumeration, optional value, class (its version byte).
        return 1;
    }
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
