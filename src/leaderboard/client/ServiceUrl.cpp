/*
 * Decides which address the leaderboard client talks to. The option's callback stores its value in
 * a process-wide slot, and Get looks there first, then in the environment, then falls back to the
 * default, so the command line must be parsed before Get is called.
 */
#include "leaderboard/client/ServiceUrl.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace Com::Quarnel::Tallyo {

namespace {

std::optional<std::string>& CommandLineValue() {
    static std::optional<std::string> value;
    return value;
}

}  // namespace

void ServiceUrl::AddOption(CLI::App& app) {
    app.add_option_function<std::string>(
           Option, [](const std::string& url) { SetCommandLineValue(url); },
           "URL of the leaderboard service")
        ->check(
            [](const std::string& url) {
                // CLI11 takes an empty string as success and anything else as the error message.
                return IsHttpUrl(url) ? std::string() : "must be an http:// or https:// URL";
            },
            "URL");
}

void ServiceUrl::SetCommandLineValue(std::string url) {
    CommandLineValue() = std::move(url);
}

std::string ServiceUrl::Get() {
    if (CommandLineValue()) return *CommandLineValue();
    // The variable is read afresh on each call that gets this far.
    if (const char* fromEnvironment = std::getenv(EnvironmentVariable)) {
        if (IsHttpUrl(fromEnvironment)) return fromEnvironment;
        spdlog::error("{} is not an http:// or https:// URL, using {}: \"{}\"", EnvironmentVariable,
                      DefaultUrl, fromEnvironment);
    }
    return DefaultUrl;
}

bool ServiceUrl::IsHttpUrl(const std::string& url) {
    const auto hasHost = [&](std::string_view scheme) {
        return url.starts_with(scheme) && url.size() > scheme.size();
    };
    return hasHost("http://") || hasHost("https://");
}

}  // namespace Com::Quarnel::Tallyo
