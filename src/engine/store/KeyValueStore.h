#pragma once

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// The game's persistent settings and records: 32-bit integers, 32-bit floats and strings by key,
// in one SQLite file.
//
// Changes are kept in memory until Save, which writes all of them in one transaction: after Save
// returns they survive a killed process or a power cut, and a process killed before Save leaves
// the file as the last Save did. Reads see unsaved changes.
//
// Errors are exceptions (StoreError, with the file and the cause): the constructor throws when
// the file cannot be opened or is not a store; Save throws when the changes cannot be written (a
// full disk, say) and then keeps them, so a later Save can still write them. Main thread only.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path file);
    // Writes changes not saved yet, as a game does when it quits; a failure is logged.
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store of this process: "store.sqlite3" in the device's data folder, opened on first use.
    static KeyValueStore& Instance();

    // A key that holds no value, or a value of another type, yields the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A value replaces whatever the key held before, of any type. SetFloat rejects NaN with
    // std::invalid_argument: SQLite cannot keep it and would fail the next Save.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    void Save();

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    // The value the game sees now: the unsaved change if there is one, else the saved value.
    std::optional<Value> Find(std::string_view key) const;
    std::optional<Value> FindSaved(std::string_view key) const;
    void Change(std::string_view key, std::optional<Value> value);

    SqliteDatabase database;
    mutable SqliteStatement selectValue;
    SqliteStatement upsertValue;
    SqliteStatement deleteValue;
    SqliteStatement deleteAllValues;

    // Unsaved changes by key; an empty value deletes the key.
    std::map<std::string, std::optional<Value>, std::less<>> unsavedChanges;
    // DeleteAll was called since the last save: saved values no longer count.
    bool unsavedDeleteAll = false;
};

}  // namespace Engine
