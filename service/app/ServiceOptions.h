#pragma once

#include "service/handlers/RequestLimits.h"
#include "service/storage/LeaderboardStore.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orbvale::Service::App {

struct ServiceOptions {
    std::string Host = "127.0.0.1";
    int Port = 8080;
    std::filesystem::path DataDirectory;
    // Empty for the embedded store in DataDirectory; a postgresql:// URL for a database that
    // many service processes share.
    std::string Database;
    // The storage secret; every process on one database needs the same. Empty for
    // DataDirectory/storage.key.
    std::filesystem::path StorageKey;
    std::filesystem::path Levels;
    // Exactly one of the two: the outbox folder, or the SMTP server's URL.
    std::filesystem::path MailOutbox;
    std::optional<std::string> SmtpUrl;
    std::string MailFrom = "leaderboard@orbvale.invalid";
    // Both or neither. Without them the service makes its own administrator keys in
    // DIR/admin on first start, for its verifiers here and elsewhere.
    std::optional<std::filesystem::path> AdminKey;
    std::optional<std::filesystem::path> AdminClientKey;
    // Verifier processes to run against the service, with the service's own keys; the game
    // program, when empty, is found next to the service or on the search path.
    std::size_t Verifiers = 0;
    std::filesystem::path VerifierProgram;
    // Both or neither: serve HTTPS with this certificate chain and key (PEM files).
    std::optional<std::filesystem::path> TlsCertificate;
    std::optional<std::filesystem::path> TlsKey;

    // The HTTP front's threads carry every connection; idle ones cost none. A thread waits while
    // its request's write commits, so their number bounds how many writes share one commit.
    std::size_t WorkerThreads = 32;
    std::size_t MaxConnections = 4096;
    std::size_t MaxConnectionsPerAddress = 32;
    std::size_t NewConnectionsPerAddress = 120;
    std::chrono::milliseconds RequestTimeout{10'000};
    // Threads making connection key pairs ahead, and how many they keep ready.
    std::size_t KeyPairThreads = 2;
    std::size_t ReadyKeyPairs = 64;
    // A connection unused this long is removed; the sweep looks every interval.
    std::chrono::milliseconds ConnectionExpiry = std::chrono::days(30);
    std::chrono::milliseconds ConnectionSweepInterval = std::chrono::hours(1);
    Handlers::RequestLimits Limits;
    Storage::LeaderboardStore::MailingLimits Mail;
};

// The options of the command line, defaults filled in. Throws std::invalid_argument with a
// message for the user for a command line that does not make sense; returns nothing after
// printing the help text when it was asked for.
std::optional<ServiceOptions> ParseOptions(const std::vector<std::string>& arguments);

}  // namespace Orbvale::Service::App
