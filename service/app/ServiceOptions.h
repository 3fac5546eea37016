#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orbvale::Service::App {

struct ServiceOptions {
    std::string Host = "127.0.0.1";
    int Port = 8080;
    std::filesystem::path DataDirectory;
    std::filesystem::path Levels;
    // Exactly one of the two: the outbox folder, or the SMTP server's URL.
    std::filesystem::path MailOutbox;
    std::optional<std::string> SmtpUrl;
    std::string MailFrom = "leaderboard@orbvale.invalid";
    // Both or neither.
    std::optional<std::filesystem::path> AdminKey;
    std::optional<std::filesystem::path> AdminClientKey;
    std::size_t WorkerThreads = 64;
};

// The options of the command line, defaults filled in. Throws std::invalid_argument with a
// message for the user for a command line that does not make sense; returns nothing after
// printing the help text when it was asked for.
std::optional<ServiceOptions> ParseOptions(const std::vector<std::string>& arguments);

}  // namespace Orbvale::Service::App
