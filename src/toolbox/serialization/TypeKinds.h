#pragma once

#include "toolbox/serialization/BitArray.h"
#include "toolbox/serialization/DateTime.h"
#include "toolbox/serialization/DateTimeOffset.h"
#include "toolbox/serialization/Decimal.h"
#include "toolbox/serialization/Declaration.h"
#include "toolbox/serialization/Dictionary.h"
#include "toolbox/serialization/Guid.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// The categories the serializer sorts every C++ type into. std::vector<T> stands for both the
// array and the list of the format (their bytes agree for every element type allowed here),
// Dictionary<K, V> for the dictionary, std::optional<U> for an optional value when U is a value
// type and for a member that may hold no object when U is a reference kind.
namespace Com::Quarnel::PackrelToolbox::Serialization {

template <class T>
concept Integer = std::is_integral_v<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

template <class T>
concept FloatingPoint = std::same_as<T, float> || std::same_as<T, double>;

// The format carries enumerations with a signed 32-bit underlying type only.
template <class T>
concept Enumeration = std::is_enum_v<T> && std::same_as<std::underlying_type_t<T>, std::int32_t>;

// char16_t is the format's character: one UTF-16 code unit.
template <class T>
concept ElementKind = Integer<T> || FloatingPoint<T> || std::same_as<T, char16_t> ||
    std::same_as<T, bool> || std::same_as<T, Decimal> || std::same_as<T, std::string>;

template <class T>
concept ValueKind = ElementKind<T> || std::same_as<T, Guid> || std::same_as<T, DateTime> ||
    std::same_as<T, DateTimeOffset> || std::same_as<T, BitArray> || Enumeration<T>;

template <class T>
inline constexpr bool IsClassDescriptor = false;
template <class... Members>
inline constexpr bool IsClassDescriptor<PackrelSerializerAttribute<Members...>> = true;

template <class T>
inline constexpr bool IsStructDescriptor = false;
template <class Owner, class... Types>
inline constexpr bool IsStructDescriptor<StructLayout<Owner, Types...>> = true;

template <class T>
concept SerializableClass =
    HasPackrelDescriptor<T> && IsClassDescriptor<std::remove_cvref_t<decltype(DescriptorOf<T>())>>;

template <class T>
concept SerializableStruct =
    HasPackrelDescriptor<T> && IsStructDescriptor<std::remove_cvref_t<decltype(DescriptorOf<T>())>>;

template <class T>
inline constexpr bool IsVectorType = false;
template <class E, class A>
inline constexpr bool IsVectorType<std::vector<E, A>> = true;

template <class T>
inline constexpr bool IsDictionaryType = false;
template <class K, class V>
inline constexpr bool IsDictionaryType<Dictionary<K, V>> = true;

template <class T>
inline constexpr bool IsOptionalType = false;
template <class U>
inline constexpr bool IsOptionalType<std::optional<U>> = true;

// Reference kinds may hold no object: the null flag goes before them wherever they are members.
template <class T>
concept ReferenceKind = std::same_as<T, std::string> || std::same_as<T, BitArray> ||
    IsVectorType<T> || IsDictionaryType<T> || SerializableClass<T>;

template <class T>
concept ArrayElement =
    ElementKind<T> || Enumeration<T> || SerializableStruct<T> || SerializableClass<T>;

template <class T>
concept DictionaryKey = ValueKind<T> && requires(const T& key) {
    std::hash<T>{}(key);
} && std::equality_comparable<T>;

template <class T>
concept DictionaryValue = ValueKind<T> || SerializableStruct<T> || SerializableClass<T>;

template <class T>
concept NullableUnderlying = (ValueKind<T> && !ReferenceKind<T>) || SerializableStruct<T>;

template <class T>
struct ValueTypeTraits {
    static constexpr bool Supported = ValueKind<T> || SerializableStruct<T> || SerializableClass<T>;
};
template <class E, class A>
struct ValueTypeTraits<std::vector<E, A>> {
    static constexpr bool Supported = ArrayElement<E>;
};
template <class K, class V>
struct ValueTypeTraits<Dictionary<K, V>> {
    static constexpr bool Supported = DictionaryKey<K> && DictionaryValue<V>;
};
template <class U>
struct ValueTypeTraits<std::optional<U>> {
    static constexpr bool Supported = NullableUnderlying<U>;
};

// A type the format can carry as a value: a value kind, a struct, a serializable class, an
// array or list of allowed elements, a dictionary, or an optional value type.
template <class T>
concept Serializable = ValueTypeTraits<T>::Supported;

// An optional reference kind: a member that may hold no object; only the null flag marks it.
template <class T>
inline constexpr bool IsOptionalReference = false;
template <class U>
inline constexpr bool IsOptionalReference<std::optional<U>> = ReferenceKind<U>&& Serializable<U>;

// What a keyed member may be: any serializable type, or a reference kind that may be absent.
template <class T>
concept MemberType = Serializable<T> || IsOptionalReference<T>;

// Whether a keyed field of this type carries a null flag (value-typed fields do not).
template <class T>
inline constexpr bool HasNullFlagAsField = ReferenceKind<T> || IsOptionalReference<T>;

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
