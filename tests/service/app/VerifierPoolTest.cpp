/*
 * Tests what a service needs to run verifiers of its own: the key files both sides share, the
 * option that sets how many to run, and the pool that keeps them running. The key tests make files
 * in a temporary folder and exchange messages in both directions with them. The pool is tested
 * with a shell script in place of the game, which records how it was called and then sleeps, so
 * starts, restarts and stops show in the process ids and in the files it leaves.
 */
#include "engine/support/TemporaryFolder.h"
#include "engine/support/TextFile.h"
#include "leaderboard/records/AdminKeyFile.h"
#include "service/app/ServiceOptions.h"
#include "service/app/VerifierKeys.h"
#include "service/app/VerifierPool.h"
#include "service/keys/AdminChannel.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace {

using namespace Orbvale::Service::App;
using namespace std::chrono_literals;

// Tries the condition before looking at the deadline, so it is evaluated at least once. The steady
// clock keeps changes of the system time from shortening or stretching the wait.
bool Eventually(const std::function<bool()>& holds, std::chrono::milliseconds within = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Signal 0 is not delivered; kill only reports whether the process exists. A child that has ended
// but was not waited for still counts as existing.
bool Alive(pid_t process) {
    return ::kill(process, 0) == 0;
}

using Engine::Testing::ReadText;

TEST(VerifierKeys, MadeOnceOwnerOnlyAndTheyOpenEachOthersMessages) {
    Engine::Testing::TemporaryFolder folder;
    const VerifierKeys made = VerifierKeys::InFolder(folder / "admin");
    EXPECT_EQ(std::filesystem::status(folder / "admin").permissions(),
              std::filesystem::perms::owner_all);
    for (const auto& file : {made.ServiceKey, made.AdministratorPublicKey, made.VerifierKeyFile}) {
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
    const std::string keyFile = ReadText(made.VerifierKeyFile);
    // A second call on the same folder must find the keys and keep them, since a new set would
    // shut out verifiers holding the old file.
    EXPECT_EQ(ReadText(VerifierKeys::InFolder(folder / "admin").VerifierKeyFile), keyFile);

    // The verifier's half and the service's half make one channel.
    const auto service =
        Orbvale::Service::Keys::LoadAdminChannel(made.ServiceKey, made.AdministratorPublicKey);
    const auto verifierKeys = Com::Quarnel::Tallyo::AdminKeyFile::Parse(keyFile);
    const Com::Quarnel::PackrelToolbox::RSA::RsaCommunication verifier(
        std::span<const std::uint8_t>(verifierKeys.ClientKeys),
        std::span<const std::uint8_t>(verifierKeys.ServicePublicKey));
    const std::vector<std::uint8_t> request{1, 2, 3};
    // Each side encrypts for the other's public key, so both directions are needed to show that
    // the two pairs were matched correctly.
    EXPECT_EQ(service->DecryptBytes(verifier.EncryptBytes(request)), request);
    EXPECT_EQ(verifier.DecryptBytes(service->EncryptBytes(request)), request);

    // With one file of the set gone the call throws. A newly made service key would not fit the
    // public key in the verifier's file.
    std::filesystem::remove(made.ServiceKey);
    EXPECT_THROW(VerifierKeys::InFolder(folder / "admin"), std::runtime_error);
}

TEST(AdminKeyFile, RefusesTextThatHoldsNoTwoKeyBlobs) {
    // In turn: no text, one line without and with its line break, a second line that isn't Base64,
    // and one line too many.
    for (const std::string text : {"", "AAAA", "AAAA\n", "AAAA\n!!!!\n", "AAAA\nAAAA\nAAAA\n"}) {
        EXPECT_THROW(Com::Quarnel::Tallyo::AdminKeyFile::Parse(text), std::runtime_error) << text;
    }
    // Windows line ends are accepted. AQID decodes to 1, 2, 3 and BAU= to the two bytes 4, 5.
    const auto parsed = Com::Quarnel::Tallyo::AdminKeyFile::Parse("AQID\r\nBAU=\r\n");
    EXPECT_EQ(parsed.ClientKeys, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(parsed.ServicePublicKey, (std::vector<std::uint8_t>{4, 5}));
}

TEST(ServiceOptions, OneVerifierByDefaultNoneWithTheOperatorsOwnKeys) {
    const std::vector<std::string> keys = {"--admin-key", "a.key", "--admin-client-key", "b.pub"};
    // Parses the given arguments behind a data folder, with the operator's key options at the end
    // if wanted, and returns the number of verifiers that results.
    const auto with = [&](std::vector<std::string> arguments, bool operatorKeys) {
        arguments.insert(arguments.begin(), {"--data-dir", "/tmp/x"});
        if (operatorKeys) arguments.insert(arguments.end(), keys.begin(), keys.end());
        return ParseOptions(arguments)->Verifiers;
    };
    EXPECT_EQ(with({}, false), 1u);
    EXPECT_EQ(with({"--verifiers", "4"}, false), 4u);
    EXPECT_EQ(with({"--verifiers", "0"}, false), 0u);
    EXPECT_EQ(with({}, true), 0u);
    // With the operator's keys the default drops to none, and asking for verifiers all the same is
    // an error instead of being ignored.
    EXPECT_THROW(with({"--verifiers", "2"}, true), std::invalid_argument);
}

// A stand-in for the game that notes its arguments and waits to be stopped.
class VerifierPoolTest : public ::testing::Test {
protected:
    VerifierPoolTest() {
        // $$ is the shell's process id, and exec keeps that id for sleep. The file name therefore
        // matches the id the pool reports, and a signal to that id hits the sleeping process
        // itself, with no shell left behind.
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/arguments.$$\"\n"
                                  "exec sleep 600\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    // The address and the key file are only passed on as arguments; the script neither connects to
    // the one nor opens the other.
    VerifierPool::Settings Settings(std::size_t count) const {
        return {program, "http://127.0.0.1:9/Tallyo", folder / "verifier.keys",
                folder / "verifiers", count};
    }

    Engine::Testing::TemporaryFolder folder;
    const std::filesystem::path program = folder / "orbvale";
};

TEST_F(VerifierPoolTest, StartsEachVerifierAgainWhenItDiesAndStopsThemAll) {
    std::vector<pid_t> first;
    {
        VerifierPool pool(Settings(2));
        const auto arguments = [&](pid_t process) {
            return ReadText(folder / ("arguments." + std::to_string(process)));
        };
        // An id of 0 means that a place has no running process yet. The arguments are awaited too,
        // because the script writes them some time after its process exists.
        ASSERT_TRUE(Eventually([&] {
            first = pool.ProcessIds();
            return first[0] != 0 && first[1] != 0 && !arguments(first[0]).empty();
        }));
        // The data folders are numbered from 1, so the first verifier gets verifiers/1. There is
        // no --once: a pool's verifier is meant to go on after a run.
        EXPECT_EQ(
            arguments(first[0]),
            "--headless --admin-verify --service-url http://127.0.0.1:9/Tallyo --admin-keys " +
                (folder / "verifier.keys").string() + " --data-dir " +
                (folder / "verifiers" / "1").string() + "\n");

        ::kill(first[0], SIGKILL);
        std::vector<pid_t> now;
        ASSERT_TRUE(Eventually([&] {
            now = pool.ProcessIds();
            return now[0] != 0 && now[0] != first[0];
        }));
        // Only the place whose process died is filled again; the other verifier keeps running
        // undisturbed.
        EXPECT_EQ(now[1], first[1]);
        // Takes over the replacement's id, so that the check after the block covers the processes
        // that were alive when the pool was destroyed. They must have been waited for as well, or
        // Alive would still find them.
        first = now;
    }
    for (const pid_t process : first) EXPECT_FALSE(Alive(process)) << process;
}

}  // namespace
