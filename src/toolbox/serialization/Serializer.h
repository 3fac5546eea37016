/*
 * Turns objects into bytes and back by recursing over their declared types. Serialize and
 * Deserialize handle whole objects, WriteBytes and ReadValue single values, and WriteMember and
 * ReadMember wrap a class member in its key and flag; nested objects lead back to the first pair.
 * The data carries no type names or object lengths, so each read branch must consume exactly what
 * its write counterpart emits. The only state is the position in the writer or reader passed
 * along, and bytes already written or members already filled stay so when an exception is thrown.
 */
#pragma once

#include "toolbox/serialization/BinaryReader.h"
#include "toolbox/serialization/BinaryWriter.h"
#include "toolbox/serialization/ClassLayout.h"
#include "toolbox/serialization/Exceptions.h"
#include "toolbox/serialization/IPackrelSerializer.h"
#include "toolbox/serialization/TypeKinds.h"
#include "toolbox/serialization/ValueReader.h"
#include "toolbox/serialization/ValueWriter.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A descriptor is either a class descriptor or a struct layout, so exactly one side holds; the
// plain else branches below rely on that.
template <class T>
concept SerializableObject = SerializableClass<T> || SerializableStruct<T>;

// Walks objects by their declared types. Every choice of encoding is made at compile time from
// the C++ type, so a type the format cannot carry does not compile.
class Serializer {
public:
    // A struct: its fields in declaration order. A class: its version byte, then each keyed
    // property (key, null flag, value) in key order, then each keyed field (key, a null flag
    // for reference kinds only, value).
    template <SerializableObject T>
    static void Serialize(BinaryWriter& writer, const T& obj) {
        if constexpr (SerializableStruct<T>) {
            CheckStruct<T>();
            // The comma fold visits fields left to right. No version or key is written, so
            // reordering, adding or removing a struct field changes the format without any check
            // noticing on reading.
            std::apply([&](auto... fields) { (ValueWriter::WriteValue(writer, obj.*fields), ...); },
                       StructFields<T>::Descriptor.Fields);
        } else {
            using Layout = ClassLayout<T>;
            CheckClass<T>();
            writer.WriteByte(Layout::Version);
            // Layout::Order holds positions in the declared member list, sorted for writing:
            // properties declared with keys 3, 1, 2 are visited at positions 1, 2, 0. Deserialize
            // must walk the same sequence.
            [&]<std::size_t... Index>(std::index_sequence<Index...>) {
                (WriteMember<T, Layout::Order[Index]>(writer, obj), ...);
            }
            (std::make_index_sequence<Layout::Count>{});
        }
    }

    // One value by its declared type.
    template <Serializable T>
    static void WriteBytes(BinaryWriter& writer, const T& value) {
        if constexpr (ValueKind<T>) {
            ValueWriter::WriteValue(writer, value);
        } else if constexpr (IsVectorType<T>) {
            using Element = typename T::value_type;
            WriteCount(writer, value.size());
            // Bytes go out as one block after the count; ReadArray has the matching shortcut, so
            // change both together.
            if constexpr (std::same_as<Element, std::uint8_t>) {
                writer.WriteBytes(value);
            } else {
                for (const Element& element : value) WriteElement(writer, element);
            }
        } else if constexpr (IsDictionaryType<T>) {
            WriteCount(writer, value.Count());
            for (const auto& [key, entry] : value) {
                ValueWriter::WriteValue(writer, key);
                WriteElement(writer, entry);
            }
        } else if constexpr (IsOptionalType<T>) {
            writer.WriteByte(value.has_value() ? 0x01 : 0x00);
            if (value.has_value()) WriteElement(writer, *value);
        } else {
            Serialize(writer, value);
        }
    }

    // Fills an existing object. Members of a class that the data ends before keep their values.
    template <SerializableObject T>
    static void Deserialize(BinaryReader& reader, T& obj) {
        if constexpr (SerializableStruct<T>) {
            CheckStruct<T>();
            std::apply([&](auto... fields) { (ValueReader::GetValue(reader, obj.*fields), ...); },
                       StructFields<T>::Descriptor.Fields);
        } else {
            using Layout = ClassLayout<T>;
            CheckClass<T>();
            // Lives until the call returns, thus spanning nested members and OnUpgrade. Structs
            // need no scope, as their fields are value kinds and cannot contain further objects.
            const BinaryReader::NestingScope nesting(reader);
            const std::uint8_t storedVersion = reader.ReadByte();
            // Reading stops at the first member that finds the data at its end.
            [&]<std::size_t... Index>(std::index_sequence<Index...>) {
                // Stopping early is not an error. If the data holds keys 1 and 2 and the class has
                // since gained key 3, member 3 keeps its value and the version check still runs.
                // This concerns the end of the reader's data, not of the object: a shorter object
                // followed by other bytes meets a foreign key instead.
                static_cast<void>((ReadMember<T, Layout::Order[Index]>(reader, obj) && ...));
            }
            (std::make_index_sequence<Layout::Count>{});
            // Runs last so that OnUpgrade sees the members as read. Any difference counts, whether
            // the stored version is older or newer, and without the interface the exception leaves
            // obj already filled.
            if (storedVersion != Layout::Version) {
                if constexpr (std::derived_from<T, IPackrelSerializer>) {
                    obj.OnUpgrade(storedVersion, Layout::Version);
                } else {
                    throw SerializationException(SerializationException::NoUpgradeAvailable);
                }
            }
        }
    }

    // One value by its declared type, replacing what value held.
    template <Serializable T>
    static void ReadValue(BinaryReader& reader, T& value) {
        if constexpr (ValueKind<T>) {
            ValueReader::GetValue(reader, value);
        } else if constexpr (IsVectorType<T>) {
            ReadArray(reader, value);
        } else if constexpr (IsDictionaryType<T>) {
            ReadDictionary(reader, value);
        } else if constexpr (IsOptionalType<T>) {
            if (reader.ReadByte() == 0) {
                value.reset();
            } else {
                // Read into a temporary, so a failure part-way leaves value as it was.
                typename T::value_type present{};
                ReadElement(reader, present);
                value = std::move(present);
            }
        } else if constexpr (SerializableStruct<T>) {
            Deserialize(reader, value);
        } else {
            // Reset first because Deserialize leaves members untouched once the data ends;
            // otherwise contents of the previous object would show through. A struct needs no
            // reset, since all its fields are read or an exception is thrown.
            value = T{};
            Deserialize(reader, value);
        }
    }

private:
    template <class T>
    static constexpr void CheckClass() {
        using Layout = ClassLayout<T>;
        static_assert(Layout::MemberTypesAreSupported,
                      "a keyed member has a type the format cannot carry (interfaces, pointers, "
                      "unsupported element or key types)");
        static_assert(Layout::KeysAreUnique, "keys must be unique within a class and its bases");
    }

    // A struct without fields would encode to nothing, leaving an array of them as a bare count
    // with no bytes behind it.
    template <class T>
    static constexpr void CheckStruct() {
        static_assert(StructFields<T>::Count > 0, "a struct must declare at least one field");
        static_assert(StructFields<T>::FieldsAreValueKinds,
                      "every field of a struct must be of a value kind");
    }

    template <class T, std::size_t Index>
    static void WriteMember(BinaryWriter& writer, const T& obj) {
        constexpr const auto& key = std::get<Index>(ClassLayout<T>::Descriptor.Members);
        using Member = typename std::remove_cvref_t<decltype(key)>::MemberType;
        const Member& value = obj.*(key.Member);
        writer.WriteByte(key.Order);
        // The null flag is 0 for present, whereas the presence byte WriteBytes puts before an
        // optional value is 1 for present. With key 3, an optional integer property holding 5
        // becomes 3, 0, 1 and the encoding of 5, or 3, 1 when empty. The same member as a field
        // has no null flag: 3, 1 and the encoding of 5, or 3, 0 when empty.
        if constexpr (key.Role == MemberRole::Field && !HasNullFlagAsField<Member>) {
            WriteBytes(writer, value);
        } else if constexpr (IsOptionalReference<Member>) {
            writer.WriteByte(value.has_value() ? 0x00 : 0x01);
            if (value.has_value()) WriteBytes(writer, *value);
        } else if constexpr (IsOptionalType<Member>) {
            // An empty optional value is no object: the null flag alone stands for it.
            writer.WriteByte(value.has_value() ? 0x00 : 0x01);
            if (value.has_value()) WriteBytes(writer, value);
        } else {
            writer.WriteByte(0x00);
            WriteBytes(writer, value);
        }
    }

    // Returns false, reading nothing, when the data is already at its end.
    template <class T, std::size_t Index>
    static bool ReadMember(BinaryReader& reader, T& obj) {
        // Only a clean end before the key is tolerated; once the key has been read, running out of
        // data throws.
        if (reader.AtEnd()) return false;
        constexpr const auto& key = std::get<Index>(ClassLayout<T>::Descriptor.Members);
        using Member = typename std::remove_cvref_t<decltype(key)>::MemberType;
        Member& value = obj.*(key.Member);
        // An unexpected key cannot be skipped, because nothing tells how long its value is.
        if (reader.ReadByte() != key.Order) {
            throw SerializationException(SerializationException::NoOrderInformationFound);
        }
        if constexpr (key.Role == MemberRole::Field && !HasNullFlagAsField<Member>) {
            ReadValue(reader, value);
        } else if (reader.ReadByte() != 0) {
            // Any nonzero flag means null. A plain string or list thus becomes empty, while an
            // optional one becomes disengaged, so only the latter keeps null and empty apart.
            value = Member{};
        } else if constexpr (IsOptionalReference<Member>) {
            value.emplace();
            ReadValue(reader, *value);
        } else {
            ReadValue(reader, value);
        }
        return true;
    }

    // Counts are signed 32-bit, so 2147483647 is the largest; the check precedes the cast, which
    // would otherwise wrap.
    static void WriteCount(BinaryWriter& writer, std::size_t count) {
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::length_error("Too many elements to be written");
        }
        writer.WriteLittleEndian(static_cast<std::int32_t>(count));
    }

    // Array, list and dictionary elements and present optional values: value kinds by their
    // encoding, structs and classes as objects, with no null flags.
    template <class E>
    static void WriteElement(BinaryWriter& writer, const E& element) {
        if constexpr (ValueKind<E>) {
            ValueWriter::WriteValue(writer, element);
        } else {
            Serialize(writer, element);
        }
    }

    template <class E>
    static void ReadElement(BinaryReader& reader, E& element) {
        if constexpr (ValueKind<E>) {
            ValueReader::GetValue(reader, element);
        } else {
            Deserialize(reader, element);
        }
    }

    template <class E, class A>
    static void ReadArray(BinaryReader& reader, std::vector<E, A>& array) {
        const std::int32_t count = reader.ReadLittleEndian<std::int32_t>();
        if (count < 0) throw std::invalid_argument("Negative element count");
        // Checked before anything is reserved: a count of 1000000 with ten bytes left fails here
        // instead of allocating first. The array is cleared only afterwards, so a rejected count
        // leaves it unchanged.
        reader.RequireItems(static_cast<std::uint64_t>(count), MinEncodedSize<E>());
        array.clear();
        if constexpr (std::same_as<E, std::uint8_t>) {
            const auto bytes = reader.ReadBytes(static_cast<std::size_t>(count));
            array.assign(bytes.begin(), bytes.end());
        } else {
            array.reserve(static_cast<std::size_t>(count));
            for (std::int32_t index = 0; index < count; ++index) {
                // A fresh element each time, since a class element whose data ends early keeps
                // defaults for the rest and must not inherit its predecessor's members.
                E element{};
                ReadElement(reader, element);
                array.push_back(std::move(element));
            }
        }
    }

    template <class K, class V>
    static void ReadDictionary(BinaryReader& reader, Dictionary<K, V>& dictionary) {
        // Unlike ReadArray, this clears before reading the count and takes a negative count as
        // empty: -1 throws there but yields an empty dictionary here.
        dictionary.Clear();
        const std::int32_t count = reader.ReadLittleEndian<std::int32_t>();
        if (count <= 0) return;
        reader.RequireItems(static_cast<std::uint64_t>(count),
                            MinEncodedSize<K>() + MinEncodedSize<V>());
        dictionary.Reserve(static_cast<std::size_t>(count));
        for (std::int32_t index = 0; index < count; ++index) {
            K key{};
            ValueReader::GetValue(reader, key);
            V entry{};
            ReadElement(reader, entry);
            // A repeated key makes Add throw std::invalid_argument, with the earlier entries left
            // in place.
            dictionary.Add(std::move(key), std::move(entry));
        }
    }
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
