/*
 * Checks which service address wins: an accepted command-line option beats the environment
 * variable, which beats the local default, and an unusable value at either level is passed over.
 */
#include "engine/support/ScopedEnvironment.h"
#include "leaderboard/client/ServiceUrl.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <optional>

namespace {

using Com::Quarnel::Tallyo::ServiceUrl;

TEST(ServiceUrl, CommandLineThenEnvironmentThenLocalService) {
    Engine::Testing::ScopedEnvironment environment;
    // Unset first, since a value inherited from the shell would hide the default.
    environment.Set(ServiceUrl::EnvironmentVariable, std::nullopt);
    EXPECT_EQ(ServiceUrl::Get(), "http://127.0.0.1:8080/Tallyo");

    environment.Set(ServiceUrl::EnvironmentVariable, "not a url");
    EXPECT_EQ(ServiceUrl::Get(), "http://127.0.0.1:8080/Tallyo");

    environment.Set(ServiceUrl::EnvironmentVariable, "https://scores.example.org/Tallyo");
    EXPECT_EQ(ServiceUrl::Get(), "https://scores.example.org/Tallyo");

    CLI::App rejecting;
    ServiceUrl::AddOption(rejecting);
    EXPECT_THROW(rejecting.parse("--service-url ftp://host", false), CLI::ValidationError);
    EXPECT_EQ(ServiceUrl::Get(), "https://scores.example.org/Tallyo");

    // This step comes last: an accepted option outranks the variable, which is still set here.
    CLI::App app;
    ServiceUrl::AddOption(app);
    app.parse("--service-url http://10.0.0.2:9000/Tallyo", false);
    EXPECT_EQ(ServiceUrl::Get(), "http://10.0.0.2:9000/Tallyo");
}

}  // namespace
