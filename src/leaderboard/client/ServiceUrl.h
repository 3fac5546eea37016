#pragma once

#include <string>

// The command-line library's headers cost seconds of every file that includes them: only the
// files that build a command line do.
namespace CLI {
class App;
}

namespace Com::Quarnel::Tallyo {

// Where the leaderboard service is: the --service-url option, else the environment variable
// ORBVALE_SERVICE_URL, else the local service.
class ServiceUrl {
public:
    static constexpr const char* Option = "--service-url";
    static constexpr const char* EnvironmentVariable = "ORBVALE_SERVICE_URL";
    static constexpr const char* DefaultUrl = "http://127.0.0.1:8080/Tallyo";

    // Adds --service-url to a command line; a value must be an http:// or https:// URL.
    static void AddOption(CLI::App& app);
    static void SetCommandLineValue(std::string url);

    // An ORBVALE_SERVICE_URL that is not an http:// or https:// URL is reported and skipped.
    static std::string Get();

private:
    static bool IsHttpUrl(const std::string& url);
};

}  // namespace Com::Quarnel::Tallyo
