/*
 * Turns the command line into one filled ServiceOptions, with CLI11 doing the parsing.
 * ParseOptions registers each option against a variable, parses, and only then converts and checks
 * what is left: the address to serve on, the database URL, time units, budgets, and the choice of
 * mail route, keys and verifiers. Options whose absence matters are parsed into locals first, so
 * that the optional members stay empty unless the option was given. A command line that makes no
 * sense ends as std::invalid_argument, which main turns into exit code 2.
 */
#include "service/app/ServiceOptions.h"

#include "service/storage/OpenStore.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace Orbvale::Service::App {

namespace {

// The game's own catalogue: in the content folder the build and the tests name, else the copy
// an installed service keeps in PREFIX/share/orbvale-service beside its bin/, else in the
// checkout's content/ below the working folder.
std::filesystem::path DefaultLevels() {
    // A variable set to an empty string counts as unset. The path is returned without a look at
    // the disk, so a wrong folder here does not fall back to the next candidate.
    if (const char* content = std::getenv("ORBVALE_CONTENT_DIR"); content && *content)
        return std::filesystem::path(content) / "Text" / "levels";
    std::error_code error;
    // The link names the running binary itself, so the result does not depend on the working
    // folder or on how the program was started. The error_code overloads let a failed lookup fall
    // through to the last candidate instead of throwing.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed =
            executable.parent_path() / ".." / "share" / "orbvale-service" / "levels";
        // For a binary at /opt/orb/bin/orbvale-service the candidate is
        // /opt/orb/bin/../share/orbvale-service/levels, returned as
        // /opt/orb/share/orbvale-service/levels.
        if (std::filesystem::is_regular_file(installed, error)) return installed.lexically_normal();
    }
    return std::filesystem::path("content") / "Text" / "levels";
}

// "host:port"; an IPv6 host goes in brackets.
void ParseListen(const std::string& listen, ServiceOptions& options) {
    // Splitting at the last colon keeps the colons of an IPv6 host with the host: [::1]:8080 gives
    // [::1] and 8080. A missing host, as in :8080, is refused.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--listen wants HOST:PORT, not " + listen);
    }
    std::string host = listen.substr(0, colon);
    // The brackets are notation only, so [::1] is stored as ::1.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string port = listen.substr(colon + 1);
    char* end = nullptr;
    const long number = std::strtol(port.c_str(), &end, 10);
    // An empty port needs its own test, because strtol then leaves end at the terminator as it
    // does after a good number. 80x fails on *end, and a number too large for long comes back as
    // LONG_MAX and fails the range test. Port 0 passes; main logs the port that Bind returns
    // rather than this one.
    if (port.empty() || *end != '\0' || number < 0 || number > 65535) {
        throw std::invalid_argument("--listen has no port number 0 to 65535: " + listen);
    }
    options.Host = host;
    options.Port = static_cast<int>(number);
}

// A budget's size as the whole number of its period the command line speaks of.
long long PerPeriod(const Handlers::KeyedBudget::Rule& rule) {
    // The cast cuts off a fraction. ParseOptions writes the number back to Burst even when the
    // option was not given, so a default with a fraction would lose it.
    return static_cast<long long>(rule.Burst);
}

}  // namespace

std::optional<ServiceOptions> ParseOptions(const std::vector<std::string>& arguments) {
    ServiceOptions options;
    // CLI11 keeps references to the variables registered below and writes to them during parse, so
    // each of them must live until then, also those declared further down.
    std::string listen = "127.0.0.1:8080";
    std::string outbox;
    std::string smtp;
    std::string adminKey;
    std::string adminClientKey;
    std::string levels;

    CLI::App app{"orbvale-service: the leaderboard service"};
    app.add_option("--listen", listen, "address to serve on, HOST:PORT")->capture_default_str();
    app.add_option("--data-dir", options.DataDirectory, "folder of the store and its secret")
        ->required();
    app.add_option("--database", options.Database,
                   "a postgresql:// URL of the database that every process of the deployment "
                   "shares (default: the SQLite file in --data-dir)");
    app.add_option("--storage-key", options.StorageKey,
                   "the storage secret file, the same for every process on one database "
                   "(default DIR/storage.key)");
    app.add_option("--levels", levels, "level catalogue naming the boards");
    auto* outboxOption =
        app.add_option("--mail-outbox", outbox, "folder for outgoing mail (default DIR/outbox)");
    // CLI11 applies an exclusion both ways, so the two mail options are refused together in either
    // order. Giving neither is fine and leads to the default outbox below.
    app.add_option("--smtp", smtp, "send mail through this SMTP server URL")
        ->excludes(outboxOption);
    app.add_option("--mail-from", options.MailFrom, "sender address of outgoing mail")
        ->capture_default_str();
    auto* adminKeyOption =
        app.add_option("--admin-key", adminKey, "the service's administrator key pair blob");
    auto* adminClientOption =
        app.add_option("--admin-client-key", adminClientKey, "the administrator's public key blob");
    // Unlike excludes, needs works in one direction only, so it is stated for each option of the
    // pair; with one of the calls gone, half a pair would parse.
    adminKeyOption->needs(adminClientOption);
    adminClientOption->needs(adminKeyOption);
    // Optional, so that a missing --verifiers can be told from an explicit 0; the default is
    // settled at the end, when it is known whether an administrator key was given.
    std::optional<std::size_t> verifiers;
    app.add_option("--verifiers", verifiers,
                   "verifier processes of the game to start (default 1; 0 with --admin-key)")
        ->check(CLI::Range(0, 256));
    app.add_option("--verifier-program", options.VerifierProgram,
                   "the game program the verifiers run (default: orbvale beside the service)");
    std::string tlsCertificate;
    std::string tlsKey;
    auto* certificateOption =
        app.add_option("--tls-cert", tlsCertificate, "serve HTTPS with this PEM certificate chain");
    auto* keyOption = app.add_option("--tls-key", tlsKey, "the PEM private key of --tls-cert");
    certificateOption->needs(keyOption);
    keyOption->needs(certificateOption);

    // Limits, each with a default a single small server can live with.
    Handlers::RequestLimits& limits = options.Limits;
    // Takes the variable by reference and shows its present value as the default in the help text,
    // so the variable must hold its default before the call. Zero and negative numbers are
    // refused.
    auto count = [&app](const char* name, auto& value, const char* help) {
        app.add_option(name, value, help)->check(CLI::PositiveNumber)->capture_default_str();
    };
    count("--threads", options.WorkerThreads, "threads of the HTTP front");
    count("--max-connections", options.MaxConnections, "open connections in all");
    count("--max-connections-per-address", options.MaxConnectionsPerAddress,
          "open connections from one peer address");
    count("--new-connections-per-minute", options.NewConnectionsPerAddress,
          "connections one peer address may open a minute");
    // The field holds milliseconds but the option speaks of seconds, so 10,000 ms is offered as 10
    // and converted back after the parse.
    auto timeoutSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(options.RequestTimeout).count();
    count("--request-timeout", timeoutSeconds,
          "seconds a connection has to deliver a whole request");
    count("--key-pair-threads", options.KeyPairThreads, "threads making connection key pairs");
    auto expiryDays =
        std::chrono::duration_cast<std::chrono::days>(options.ConnectionExpiry).count();
    count("--connection-expiry-days", expiryDays,
          "days a connection may go unused before it is removed");
    count("--max-upload-bytes", limits.MaxUploadDataBytes, "largest encrypted run upload");
    count("--large-decryptions", limits.LargeDecryptions,
          "uploads decrypted at one time; more are answered 503");
    // Budgets go through a whole-number local because Burst is a double; the values return to the
    // rules after the parse. Limits that are plain counts, such as MaxUploadDataBytes, are bound
    // directly and need no second step.
    auto handshakes = PerPeriod(limits.HandshakesPerAddress);
    count("--handshakes-per-minute", handshakes, "handshakes from one peer address");
    auto blocksPerAddress = PerPeriod(limits.RsaBlocksPerAddress);
    count("--rsa-blocks-per-address", blocksPerAddress,
          "128-byte blocks decrypted a minute for one peer address");
    auto blocksPerConnection = PerPeriod(limits.RsaBlocksPerConnection);
    count("--rsa-blocks-per-connection", blocksPerConnection,
          "128-byte blocks decrypted a minute for one connection");
    auto triesPerConnection = PerPeriod(limits.CodeTriesPerConnection);
    count("--code-tries-per-connection", triesPerConnection,
          "verification code tries a minute on one connection");
    auto triesPerAddress = PerPeriod(limits.CodeTriesPerAddress);
    count("--code-tries-per-address", triesPerAddress,
          "verification code tries a minute from one peer address");
    count("--code-tries-per-hour", limits.CodeTries.TriesPerWindow,
          "tries of one player's codes an hour, across codes");
    auto registrations = PerPeriod(limits.RegistrationsPerAddress);
    count("--registrations-per-hour", registrations, "new players an hour from one peer address");
    count("--mail-per-hour", options.Mail.PerHour, "messages the service sends an hour");
    count("--mail-per-address-hour", options.Mail.PerAddressPerHour,
          "messages to one e-mail address an hour (and one a minute at most)");

    // CLI11's parse on a vector takes the arguments from the back, so they are handed over in
    // reverse order.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise a
        // request for help would be reported as an error. The empty result makes main return 0.
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(error.what());
    }

    // The locals hold parsed values only from here on. The listen text has a default of its own,
    // so Host and Port are overwritten even when --listen is not given.
    ParseListen(listen, options);
    if (!options.Database.empty() && !Storage::IsPostgresUrl(options.Database)) {
        throw std::invalid_argument(
            "--database wants a postgresql:// URL (leave it out for the SQLite file in "
            "--data-dir)");
    }
    options.RequestTimeout = std::chrono::seconds(timeoutSeconds);
    options.ConnectionExpiry = std::chrono::days(expiryDays);
    // Only Burst changes; whatever else a rule holds keeps its default. That is why one option can
    // count per minute and another per hour.
    limits.HandshakesPerAddress.Burst = static_cast<double>(handshakes);
    limits.RsaBlocksPerAddress.Burst = static_cast<double>(blocksPerAddress);
    limits.RsaBlocksPerConnection.Burst = static_cast<double>(blocksPerConnection);
    limits.CodeTriesPerConnection.Burst = static_cast<double>(triesPerConnection);
    limits.CodeTriesPerAddress.Burst = static_cast<double>(triesPerAddress);
    limits.RegistrationsPerAddress.Burst = static_cast<double>(registrations);
    // The needs() calls above have already refused a certificate option without a key option, and
    // the reverse.
    if (!tlsCertificate.empty()) {
        options.TlsCertificate = tlsCertificate;
        options.TlsKey = tlsKey;
    }
    // DefaultLevels runs only when no catalogue was named, so --levels takes precedence over
    // ORBVALE_CONTENT_DIR.
    options.Levels = levels.empty() ? DefaultLevels() : std::filesystem::path(levels);
    if (!smtp.empty()) {
        options.SmtpUrl = smtp;
    } else {
        // The default depends on DataDirectory, which is known only after the parse: --data-dir
        // /srv/orb gives /srv/orb/outbox. With SMTP, MailOutbox stays empty.
        options.MailOutbox =
            outbox.empty() ? options.DataDirectory / "outbox" : std::filesystem::path(outbox);
    }
    if (!adminKey.empty()) {
        options.AdminKey = adminKey;
        options.AdminClientKey = adminClientKey;
    }
    // Keys the operator brought belong to verifiers the operator runs.
    if (options.AdminKey && verifiers.value_or(0) > 0) {
        throw std::invalid_argument(
            "--verifiers runs verifiers with the service's own keys; with --admin-key, start "
            "verifiers with the administrator's key file instead");
    }
    // Without either option one verifier runs; with --admin-key alone none does. An explicit 0 is
    // kept in both cases.
    options.Verifiers = verifiers.value_or(options.AdminKey ? 0 : 1);
    return options;
}

}  // namespace Orbvale::Service::App
