/*
 * Checks that connections expire by their last use and not by their age. Two are opened alike with
 * an expiry of 400 ms, one is looked up again and again while the other is left alone, and the
 * removal must then take just the idle one.
 */
#include "engine/support/TemporaryFolder.h"
#include "service/keys/ConnectionKeys.h"
#include "service/storage/SqliteStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace Orbvale::Service;
using Com::Quarnel::PackrelToolbox::RSA::RsaCommunication;

TEST(ConnectionKeys, ConnectionsUnusedForTheirExpiryAreRemovedAndUsedOnesKept) {
    Engine::Testing::TemporaryFolder directory;
    Storage::SqliteStore store(directory.Path() / "service.sqlite3");
    const auto secret = Keys::StorageSecret::LoadOrCreate(directory.Path() / "storage.key");
    Keys::KeyPairPool keyPairs(4, 1);
    Keys::ConnectionKeys connections(store, secret, keyPairs, 100, std::chrono::milliseconds(400));
    const auto open = [&] {
        const RsaCommunication client;
        auto connection = connections.Begin(client.GetPublicKey(), "127.0.0.1");
        EXPECT_TRUE(connection);
        connections.Keep(*connection);
        return connection->Id;
    };
    const std::int32_t used = open();
    const std::int32_t idle = open();

    // Six waits of 120 ms make at least 720 ms, past the expiry for the idle connection. The used
    // one is found after each wait, well within its 400 ms, and each Find has to count as a use.
    for (int request = 0; request < 6; ++request) {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        ASSERT_TRUE(connections.Find(used));
    }
    EXPECT_EQ(connections.RemoveUnused(), 1u);
    EXPECT_TRUE(connections.Find(used));
    // Gone from memory as well as from the store.
    EXPECT_FALSE(connections.Find(idle));
    EXPECT_FALSE(store.FindConnection(idle));
}

}  // namespace
