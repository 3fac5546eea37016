/*
 * Keeps typed values by key in an SQLite table, with a layer of unsaved changes in memory above
 * it. Setters and deletions only touch that layer; getters ask it first and then the table. Save
 * moves the whole layer into the table in one transaction and empties it only after the commit.
 * The prepared statements are shared between calls, so each run has to end or be reset before the
 * next one binds.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/platform/Device.h"
#include "engine/store/StoreError.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {
namespace {

constexpr const char* StoreFileName = "store.sqlite3";

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with (INTEGER, REAL or TEXT), and that class is the value's type.
SqliteDatabase OpenStoreFile(std::filesystem::path file) {
    // The table is created here, while the database member is being initialised, because the
    // constructor prepares its statements right afterwards and preparing fails on a table that
    // does not exist.
    SqliteDatabase database{std::move(file)};
    database.Execute(
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
        "WITHOUT ROWID",
        "open");
    return database;
}

template <typename T, typename Variant>
T ValueOr(const std::optional<Variant>& value, T defaultValue) {
    // The type has to match exactly and nothing is converted: after SetInt("a", 3), GetFloat("a",
    // 1.5f) returns 1.5.
    if (value) {
        if (const T* typed = std::get_if<T>(&*value)) return *typed;
    }
    return defaultValue;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file)
    : database(OpenStoreFile(std::move(file))),
      selectValue(database, "SELECT value FROM entries WHERE key = ?1"),
      upsertValue(database,
                  "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
      deleteValue(database, "DELETE FROM entries WHERE key = ?1"),
      deleteAllValues(database, "DELETE FROM entries") {}

KeyValueStore::~KeyValueStore() {
    // An exception leaving a destructor would end the process, so a failed save is only logged
    // here.
    try {
        Save();
    } catch (const std::exception& error) {
        spdlog::error("Changes to the store were not saved: {}", error.what());
    }
}

KeyValueStore& KeyValueStore::Instance() {
    // If the constructor throws, the static stays uninitialised and the next call tries again. Its
    // destructor runs at normal process exit and makes the last save.
    static KeyValueStore store{Device::DataFolder() / StoreFileName};
    return store;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return ValueOr(Find(key), defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    return ValueOr(Find(key), defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return ValueOr(Find(key), std::string{defaultValue});
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Change(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // Refusing the value at the call keeps one bad number from failing a whole later transaction.
    // Infinities pass.
    if (std::isnan(value)) {
        throw std::invalid_argument("The store cannot keep NaN under \"" + std::string{key} + "\"");
    }
    Change(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Change(key, std::string{value});
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key).has_value();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    // The empty value is recorded rather than the change erased, because it has to hide a value
    // already in the file.
    Change(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    // Earlier changes are pointless once everything goes, while later ones are kept. Set a,
    // DeleteAll, set b, Save: only b remains.
    unsavedChanges.clear();
    unsavedDeleteAll = true;
}

void KeyValueStore::Save() {
    if (unsavedChanges.empty() && !unsavedDeleteAll) return;

    // IMMEDIATE takes the write lock at once, so a lock held elsewhere shows up before any change
    // is written. It stands outside the try because a failed BEGIN leaves nothing to roll back.
    database.Execute("BEGIN IMMEDIATE", "save");
    try {
        // This must run before the loop, or it would delete the values just written.
        if (unsavedDeleteAll) deleteAllValues.Run();
        for (const auto& [key, value] : unsavedChanges) {
            if (!value) {
                deleteValue.Bind(1, key).Run();
                continue;
            }
            upsertValue.Bind(1, key);
            // The bound type becomes the stored type that FindSaved reads back. Widening a float
            // to double is exact, so the same float returns.
            std::visit(
                [this](const auto& typed) {
                    using T = std::decay_t<decltype(typed)>;
                    if constexpr (std::is_same_v<T, std::int32_t>) {
                        upsertValue.Bind(2, static_cast<std::int64_t>(typed));
                    } else if constexpr (std::is_same_v<T, float>) {
                        upsertValue.Bind(2, static_cast<double>(typed));
                    } else {
                        upsertValue.Bind(2, std::string_view{typed});
                    }
                },
                *value);
            upsertValue.Run();
        }
        database.Execute("COMMIT", "save");
    } catch (...) {
        // The changes stay unsaved in memory, so nothing is lost and a later Save can retry.
        database.RollBack();
        throw;
    }
    // Reached only after a successful commit.
    unsavedChanges.clear();
    unsavedDeleteAll = false;
}

std::optional<KeyValueStore::Value> KeyValueStore::Find(std::string_view key) const {
    // A change found here is final even when empty: it means deleted, and the file must not be
    // asked.
    if (auto change = unsavedChanges.find(key); change != unsavedChanges.end()) {
        return change->second;
    }
    if (unsavedDeleteAll) return std::nullopt;
    return FindSaved(key);
}

std::optional<KeyValueStore::Value> KeyValueStore::FindSaved(std::string_view key) const {
    // When no row is found, Step has already reset the statement.
    if (!selectValue.Bind(1, key).Step()) return std::nullopt;
    std::optional<Value> value;
    switch (selectValue.ColumnType(0)) {
        case SQLITE_INTEGER:
            value = static_cast<std::int32_t>(selectValue.ColumnInteger(0));
            break;
        case SQLITE_FLOAT:
            value = static_cast<float>(selectValue.ColumnReal(0));
            break;
        case SQLITE_TEXT:
            value = selectValue.ColumnText(0);
            break;
        // A blob, which no setter writes, counts as no value.
        default:
            break;
    }
    // The column has to be read before this, since a reset ends access to the row.
    selectValue.Reset();
    return value;
}

void KeyValueStore::Change(std::string_view key, std::optional<Value> value) {
    // A second change to a key replaces the first, so Save writes only the latest.
    unsavedChanges.insert_or_assign(std::string{key}, std::move(value));
}

}  // namespace Engine
