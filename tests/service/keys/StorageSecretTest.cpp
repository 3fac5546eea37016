/*
 * Checks how a secret kept in a file is made, read again and refused. The first test seals bytes
 * with a newly made secret, looks at the file's size, mode and neighbours, and opens the bytes
 * through a second load. The second writes contents of a wrong length and expects an error that
 * names the file.
 */
#include "engine/support/TemporaryFolder.h"
#include "service/keys/StorageSecret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Orbvale::Service::Keys::StorageSecret;

TEST(StorageSecret, IsMadeOnceWholeAndForTheOwnerOnly) {
    Engine::Testing::TemporaryFolder directory;
    const auto file = directory.Path() / "storage.key";
    const std::vector<std::uint8_t> plain{1, 2, 3};
    // This object is gone once it has sealed, so the Open below can succeed only with the secret
    // that the file holds.
    const auto sealed = StorageSecret::LoadOrCreate(file).Seal(plain);

    EXPECT_EQ(std::filesystem::file_size(file), StorageSecret::Size);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // No file of the writing is left behind, and the same secret is read again.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 1);
    EXPECT_EQ(StorageSecret::LoadOrCreate(file).Open(sealed), plain);
}

TEST(StorageSecret, AShortOrEmptyFileIsReportedAsDamagedWithItsPath) {
    Engine::Testing::TemporaryFolder directory;
    const auto file = directory.Path() / "storage.key";
    for (const std::string& contents :
         {std::string(), std::string("short"), std::string(33, 'x')}) {
        // The stream is a temporary: it closes at the end of the statement, so the bytes are in
        // the file before it is loaded.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
        try {
            StorageSecret::LoadOrCreate(file);
            ADD_FAILURE() << "a " << contents.size() << "-byte file was taken";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        }
    }
    // Removed, as the message says, a new secret is made.
    std::filesystem::remove(file);
    // Creation happens only when the file is absent; the damaged files above were reported, not
    // replaced.
    StorageSecret::LoadOrCreate(file);
    EXPECT_EQ(std::filesystem::file_size(file), StorageSecret::Size);
}

}  // namespace
