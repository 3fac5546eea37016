/*
 * Tests a typed key-value store kept in an SQLite file. Changes are visible at once in the store
 * that made them but reach the file only through Save, so most tests save, open the file again and
 * compare. Others end the process abruptly, limit the file size or offer paths that cannot hold a
 * store, to show that a failure leaves the earlier contents in place. Each test works in its own
 * temporary folder.
 */
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"
#include "engine/support/ChildProcess.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace Engine {
namespace {

using Testing::RunInChild;
using Testing::TemporaryFolder;

// Every Open builds a separate store on the same file, so a second one sees only what was saved.
// `folder` must stay declared before `file`, whose initializer uses it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<KeyValueStore> Open() { return std::make_unique<KeyValueStore>(file); }

    TemporaryFolder folder;
    std::filesystem::path file = folder / "store.sqlite3";
};

TEST_F(KeyValueStoreTest, KeepsTypedValuesAcrossReopening) {
    // The length is given because a plain C string would end at the zero byte: 4 + 1 + 4 = 9
    // characters.
    const std::string binaryText("zero\0byte", 9);
    {
        auto store = Open();
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("infinite", std::numeric_limits<float>::infinity());
        store->SetString("text", "Grüße ^ 日本");
        store->SetString("binary", binaryText);
        store->SetString("empty", "");
        store->Save();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("infinite"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("text"), "Grüße ^ 日本");
    EXPECT_EQ(store->GetString("binary"), binaryText);
    // An empty string is a stored value, not a missing one, so the default must not replace it.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
}

TEST_F(KeyValueStoreTest, MissingKeysAndValuesOfAnotherTypeGiveTheDefault) {
    auto store = Open();
    store->SetInt("number", 7);
    store->SetFloat("ratio", 0.5f);
    store->SetString("name", "local");
    store->SetInt("retyped", 3);
    // Setting a key with another type replaces the old value: afterwards the integer 3 is gone and
    // GetInt gives its default.
    store->SetString("retyped", "now text");
    store->Save();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "open store" : "reopened store");
        EXPECT_FALSE(store->HasKey("missing"));
        EXPECT_EQ(store->GetInt("missing", 42), 42);
        EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
        EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
        EXPECT_EQ(store->GetInt("missing"), 0);
        EXPECT_EQ(store->GetString("missing"), "");

        // No conversion takes place between types, not even from the integer 7 to a float.
        EXPECT_EQ(store->GetFloat("number", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("number", "none"), "none");
        EXPECT_EQ(store->GetInt("ratio", -1), -1);
        EXPECT_EQ(store->GetInt("name", -1), -1);
        EXPECT_EQ(store->GetInt("retyped", -1), -1);
        EXPECT_EQ(store->GetString("retyped"), "now text");
        // The second pass repeats the checks on values read back from the file. The new store is
        // opened before the assignment closes the old one, so both are briefly open on it.
        store = Open();
    }
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllTakeEffectAtOnceAndLastOnceSaved) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetInt("deleted", 2);
        store->SetInt("old", 3);
        store->Save();

        // This key is already in the file, so the deletion has to be saved as well to outlast the
        // store.
        store->DeleteKey("deleted");
        EXPECT_FALSE(store->HasKey("deleted"));
        EXPECT_EQ(store->GetInt("deleted", -1), -1);
        store->Save();
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("deleted"));
        EXPECT_EQ(store->GetInt("kept"), 1);

        // DeleteAll has to cover both the saved keys and this one, which was never saved, while
        // "after", set later, must survive it.
        store->SetInt("before", 4);
        store->DeleteAll();
        store->SetInt("after", 5);
        EXPECT_FALSE(store->HasKey("kept"));
        EXPECT_FALSE(store->HasKey("before"));
        EXPECT_EQ(store->GetInt("after"), 5);
        store->Save();
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_FALSE(store->HasKey("before"));
    EXPECT_EQ(store->GetInt("after"), 5);
}

TEST_F(KeyValueStoreTest, WhatWasSavedSurvivesAKilledProcessAndNothingElseDoes) {
    {
        auto store = Open();
        store->SetString("PlayerInfo", "first");
        store->SetInt("MusicEnabled", 1);
        store->Save();
    }
    struct Case {
        const char* name;
        void (*end)();
    };
    // Both endings skip destructors and exit handlers, so the store gets no chance to write
    // anything on its way out.
    const Case cases[] = {
        {"SIGKILL", [] { raise(SIGKILL); }},
        {"_exit", [] { _exit(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is created inside the child, and the parent has none open at this point: an
        // SQLite connection must not be carried across a fork.
        RunInChild([&] {
            KeyValueStore store{file};
            store.SetString("PlayerInfo", std::string("saved by ") + c.name);
            store.SetFloat("MusicVolume", 0.25f);
            store.Save();
            // None of these three changes is saved. If one leaked into the file, a check in the
            // parent would find the wrong text or a default.
            store.SetString("PlayerInfo", "never saved");
            store.DeleteKey("MusicEnabled");
            store.DeleteAll();
            c.end();
        });
        auto store = Open();
        EXPECT_EQ(store->GetString("PlayerInfo"), std::string("saved by ") + c.name);
        EXPECT_EQ(store->GetFloat("MusicVolume"), 0.25f);
        // Still 1 from the first block, since the child's deletions were not saved.
        EXPECT_EQ(store->GetInt("MusicEnabled", -1), 1);
    }
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeAStoreIsReportedAndLeftAlone) {
    std::ofstream{folder / "plain-file"} << "not a folder";
    const std::string notADatabase(8192, 'x');
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store tries to open it.
    std::ofstream{folder / "garbage.sqlite3"} << notADatabase;
    std::filesystem::create_directory(folder / "a-folder");

    // In turn: the parent folder is missing, the parent is a file, the path itself is a folder,
    // and the file is not a database.
    const std::filesystem::path paths[] = {
        folder / "missing-folder" / "store.sqlite3",
        folder / "plain-file" / "store.sqlite3",
        folder / "a-folder",
        folder / "garbage.sqlite3",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.string());
        try {
            KeyValueStore store{path};
            ADD_FAILURE() << "opened";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string{error.what()}.find(path.string()), std::string::npos)
                << error.what();
        }
    }
    std::stringstream garbage;
    garbage << std::ifstream{folder / "garbage.sqlite3"}.rdbuf();
    // A refused file must keep its bytes; it may not be emptied or turned into a new store.
    EXPECT_EQ(garbage.str(), notADatabase);
}

TEST_F(KeyValueStoreTest, ASaveThatCannotBeWrittenFailsAndKeepsTheChanges) {
    auto store = Open();
    store->SetString("small", "saved before");
    store->Save();

    // A file size limit makes the next write fail as a full disk would.
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 1 MiB text
    // below is four times this size and cannot fit.
    limited.rlim_cur = 256 * 1024;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which Save
    // can report.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const std::string large(1024 * 1024, 'r');
    store->SetString("large", large);
    store->SetString("small", "changed");
    EXPECT_THROW(store->Save(), StoreError);
    // After the failed save the store still holds the new values, so the caller can try again.
    EXPECT_EQ(store->GetString("large"), large);
    EXPECT_EQ(store->GetString("small"), "changed");
    // A second store reads the file itself: the small change was not written either, so a save
    // takes effect as a whole or not at all.
    EXPECT_EQ(KeyValueStore{file}.GetString("small"), "saved before");

    // Limit and handler belong to the whole process, so both are put back before the retry and for
    // the tests that follow.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);
    signal(SIGXFSZ, previousHandler);

    // Nothing is set again here; the save writes the changes kept from the failed attempt.
    store->Save();
    store = Open();
    EXPECT_EQ(store->GetString("large"), large);
    EXPECT_EQ(store->GetString("small"), "changed");
}

TEST_F(KeyValueStoreTest, NaNIsRefusedWhenSetRatherThanAtSave) {
    auto store = Open();
    EXPECT_THROW(store->SetFloat("volume", std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    // The refused value leaves no entry behind, so the same key can be set and saved afterwards.
    EXPECT_FALSE(store->HasKey("volume"));
    store->SetFloat("volume", 1.0f);
    EXPECT_NO_THROW(store->Save());
}

TEST_F(KeyValueStoreTest, TheProcessStoreIsOneFileInTheDataFolder) {
    // The folder is set before this test first asks for the process store, whose file is expected
    // inside it.
    Device::SetDataFolder(folder / "data");
    KeyValueStore::Instance().SetInt("SoundEnabled", 1);
    KeyValueStore::Instance().Save();

    // Read through a separate store, so the value must have come from the file and not from the
    // instance's memory.
    EXPECT_EQ(KeyValueStore{folder / "data" / "store.sqlite3"}.GetInt("SoundEnabled"), 1);
}

}  // namespace
}  // namespace Engine
