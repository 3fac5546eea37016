#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// A key-to-value map that enumerates its entries in insertion order, which is the order the
// serializer writes them in. Keys need std::hash and ==.
template <class K, class V>
class Dictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    Dictionary() = default;

    // Throws std::invalid_argument when the key is already present.
    void Add(K key, V value) {
        if (Find(key) != nullptr) {
            throw std::invalid_argument("An item with the same key has already been added");
        }
        Append(std::move(key), std::move(value));
    }

    // Replaces the value of a present key in place, or appends a new entry.
    void Set(K key, V value) {
        if (V* present = Find(key)) {
            *present = std::move(value);
        } else {
            Append(std::move(key), std::move(value));
        }
    }

    V* Find(const K& key) {
        return const_cast<V*>(static_cast<const Dictionary&>(*this).Find(key));
    }
    const V* Find(const K& key) const {
        if (entries.empty()) return nullptr;
        for (std::size_t slot = Home(key);; slot = (slot + 1) & (slots.size() - 1)) {
            const std::uint32_t entry = slots[slot];
            if (entry == EmptySlot) return nullptr;
            if (entries[entry].first == key) return &entries[entry].second;
        }
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    // Throws std::out_of_range when the key is absent.
    const V& At(const K& key) const {
        if (const V* value = Find(key)) return *value;
        throw std::out_of_range("The given key was not present in the dictionary");
    }
    V& At(const K& key) { return const_cast<V&>(static_cast<const Dictionary&>(*this).At(key)); }

    std::size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Reserve(std::size_t count) {
        entries.reserve(count);
        if (SlotCountFor(count) > slots.size()) Rehash(SlotCountFor(count));
    }
    void Clear() {
        entries.clear();
        slots.clear();
    }

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    friend bool operator==(const Dictionary& left, const Dictionary& right) {
        return left.entries == right.entries;
    }

private:
    static constexpr std::uint32_t EmptySlot = UINT32_MAX;

    // Open addressing over a power-of-two table kept at most half full; the hash is mixed so
    // that keys sharing low bits (multiples of a power of two) still spread out.
    static std::size_t SlotCountFor(std::size_t count) { return std::bit_ceil(count * 2 + 2); }

    std::size_t Home(const K& key) const {
        const std::uint64_t mixed = std::uint64_t{std::hash<K>{}(key)} * 0x9E37'79B9'7F4A'7C15ull;
        return static_cast<std::size_t>(mixed >> 32) & (slots.size() - 1);
    }

    void Append(K key, V value) {
        if (SlotCountFor(entries.size() + 1) > slots.size()) {
            Rehash(SlotCountFor(entries.size() + 1) * 2);
        }
        entries.emplace_back(std::move(key), std::move(value));
        Place(static_cast<std::uint32_t>(entries.size() - 1));
    }

    void Rehash(std::size_t slotCount) {
        slots.assign(slotCount, EmptySlot);
        for (std::uint32_t entry = 0; entry < entries.size(); ++entry) Place(entry);
    }

    void Place(std::uint32_t entry) {
        std::size_t slot = Home(entries[entry].first);
        while (slots[slot] != EmptySlot) slot = (slot + 1) & (slots.size() - 1);
        slots[slot] = entry;
    }

    std::vector<value_type> entries;
    std::vector<std::uint32_t> slots;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
