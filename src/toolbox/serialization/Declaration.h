#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>

// How a C++ type tells the serializer what it writes. A serializable class holds a static
// descriptor named PackrelSerializer:
//
//     struct Frame {
//         std::uint16_t FrameId = 0;
//         float Seconds = 0;
//         static constexpr auto PackrelSerializer = ps::Class(
//             ps::Key(0, &Frame::FrameId), ps::Key(1, &Frame::Seconds));
//     };
//
// ps::Class<3>(...) declares class version 3 (the default is 0); ps::Base<B>() takes in the
// keyed members of base class B; ps::KeyedField(order, &C::m) declares a keyed field, which is
// written after every keyed property, in the order given. A struct (a value type written as
// its fields in declaration order, without version or keys) declares
//
//     static constexpr auto PackrelSerializer = ps::Struct(&Vec::X, &Vec::Y, &Vec::Z);
//
// A type that cannot be edited gets the same descriptor through a specialisation of
// PackrelDescriptor<T> with a static constexpr member Value.
namespace Com::Quarnel::PackrelToolbox::Serialization {

enum class MemberRole : std::uint8_t { Property, Field };

// One keyed member: its key byte (Order) and the data member it names.
template <class Owner, class Type>
struct KeyAttribute {
    using OwnerType = Owner;
    using MemberType = Type;

    std::uint8_t Order;
    Type Owner::*Member;
    MemberRole Role;
};

// A keyed property: written in ascending key order together with every other property.
template <class Owner, class Type>
constexpr KeyAttribute<Owner, Type> Key(std::uint8_t order, Type Owner::*member) {
    return {order, member, MemberRole::Property};
}

// A keyed field: written after all properties, in the order of the declaration, and without
// a null flag when its type is a value type.
template <class Owner, class Type>
constexpr KeyAttribute<Owner, Type> KeyedField(std::uint8_t order, Type Owner::*member) {
    return {order, member, MemberRole::Field};
}

template <class BaseClass>
struct BaseMembers {};

// Includes the keyed members of a base class, which must itself be a serializable class.
template <class BaseClass>
constexpr BaseMembers<BaseClass> Base() {
    return {};
}

// The descriptor of a serializable class: its format version and every keyed member, base
// classes' members included, in the order they were declared.
template <class... KeyedMembers>
struct PackrelSerializerAttribute {
    std::uint8_t Version;
    std::tuple<KeyedMembers...> Members;
};

// The descriptor of a struct: its fields in declaration order.
template <class Owner, class... Types>
struct StructLayout {
    std::tuple<Types Owner::*...> Fields;
};

template <class T>
struct PackrelDescriptor {};

template <class T>
concept HasPackrelDescriptor = requires {
    T::PackrelSerializer;
}
|| requires {
    PackrelDescriptor<T>::Value;
};

template <HasPackrelDescriptor T>
constexpr const auto& DescriptorOf() {
    if constexpr (requires { T::PackrelSerializer; }) {
        return T::PackrelSerializer;
    } else {
        return PackrelDescriptor<T>::Value;
    }
}

namespace Detail {

template <class Owner, class Type>
constexpr auto MemberTuple(KeyAttribute<Owner, Type> member) {
    return std::tuple{member};
}

template <class BaseClass>
constexpr auto MemberTuple(BaseMembers<BaseClass>) {
    return DescriptorOf<BaseClass>().Members;
}

}  // namespace Detail

template <std::uint8_t Version = 0, class... Entries>
constexpr auto Class(Entries... entries) {
    return std::apply(
        [](auto... members) {
            return PackrelSerializerAttribute<decltype(members)...>{Version, {members...}};
        },
        std::tuple_cat(Detail::MemberTuple(entries)...));
}

template <class Owner, class... Types>
constexpr StructLayout<Owner, Types...> Struct(Types Owner::*... fields) {
    return {{fields...}};
}

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
