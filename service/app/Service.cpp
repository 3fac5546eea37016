/*
 * Puts the service together from its options and starts the verifiers once the port is known. The
 * constructor builds the parts in the order in which the class declares them, from the data
 * directory and the store through keys and handlers to the router and the HTTP front, each using
 * earlier ones. Bind then opens the address and gives the verifiers a URL with the real port. A
 * part that cannot be set up ends this with an exception.
 */
#include "service/app/Service.h"

#include "service/app/VerifierKeys.h"
#include "service/keys/AdminChannel.h"
#include "service/mail/OutboxMailer.h"
#include "service/mail/SmtpMailer.h"
#include "service/storage/OpenStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Orbvale::Service::App {

namespace {

// Channels kept ready in memory; beyond that the least recently used is loaded again on need.
constexpr std::size_t CachedChannels = 20000;

// Runs while the first member is initialized, so the directory exists before the store, the
// storage key and the admin keys are looked for in it. A directory that is already there is no
// error.
const ServiceOptions& WithDataDirectory(const ServiceOptions& options) {
    std::filesystem::create_directories(options.DataDirectory);
    return options;
}

std::unique_ptr<Mail::Mailer> MakeMailer(const ServiceOptions& options) {
    if (options.SmtpUrl) {
        return std::make_unique<Mail::SmtpMailer>(*options.SmtpUrl, options.MailFrom);
    }
    return std::make_unique<Mail::OutboxMailer>(options.MailOutbox, options.MailFrom);
}

// Used for both the admin channel and the verifiers, so that the two sides take their keys from
// the same folder.
VerifierKeys OwnAdminKeys(const ServiceOptions& options) {
    return VerifierKeys::InFolder(options.DataDirectory / "admin");
}

std::unique_ptr<const Keys::Channel> MakeAdmin(const ServiceOptions& options) {
    // AdminClientKey must be set whenever AdminKey is, since it is read here without a check.
    if (options.AdminKey) return Keys::LoadAdminChannel(*options.AdminKey, *options.AdminClientKey);
    const VerifierKeys keys = OwnAdminKeys(options);
    return Keys::LoadAdminChannel(keys.ServiceKey, keys.AdministratorPublicKey);
}

// The service as its verifiers on this machine reach it. Over TLS they check the certificate
// as any client does, so it must name the address they use.
std::string LoopbackUrl(const ServiceOptions& options, int port) {
    std::string reachable = options.Host;
    // An empty host or a wildcard is an address to listen on, not one to connect to, so loopback
    // takes its place.
    if (reachable.empty() || reachable == "0.0.0.0") reachable = "127.0.0.1";
    if (reachable == "::") reachable = "::1";
    if (reachable.find(':') != std::string::npos) reachable = "[" + reachable + "]";
    return (options.TlsCertificate ? "https://" : "http://") + reachable + ":" +
           std::to_string(port) + "/Tallyo";
}

std::unique_ptr<VerifierPool> StartVerifiers(const ServiceOptions& options, int port) {
    // No verifiers wanted: the pool stays null and no game program is needed.
    if (options.Verifiers == 0) return nullptr;
    const std::filesystem::path program =
        options.VerifierProgram.empty() ? VerifierPool::FindGameProgram() : options.VerifierProgram;
    if (program.empty()) {
        throw std::runtime_error(
            "No game program (orbvale) beside the service or on the search path to verify runs "
            "with: name it with --verifier-program, or run verifiers elsewhere with --verifiers 0");
    }
    return std::make_unique<VerifierPool>(VerifierPool::Settings{
        program, LoopbackUrl(options, port), OwnAdminKeys(options).VerifierKeyFile,
        options.DataDirectory / "verifiers", options.Verifiers});
}

// An option that is not given yields an empty string. A file that is named but unreadable or empty
// throws, so that it cannot pass for an option left out.
std::string ReadPem(const std::optional<std::filesystem::path>& file) {
    if (!file) return {};
    std::ifstream in(*file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) throw std::runtime_error("Cannot read " + file->string());
    if (text.empty()) throw std::runtime_error(file->string() + " holds no PEM text");
    return text;
}

Http::HttpFront::Settings FrontSettings(const ServiceOptions& options,
                                        const Handlers::RequestRouter& router) {
    Http::HttpFront::Settings settings;
    settings.Threads = options.WorkerThreads;
    settings.MaxConnections = options.MaxConnections;
    settings.MaxConnectionsPerAddress = options.MaxConnectionsPerAddress;
    settings.NewConnectionsPerAddress = options.NewConnectionsPerAddress;
    settings.RequestTimeout = options.RequestTimeout;
    // The limit comes from the router, so the front and the router agree on the largest body.
    settings.MaxBodyBytes = router.MaxBodyBytes();
    settings.TlsCertificate = ReadPem(options.TlsCertificate);
    settings.TlsKey = ReadPem(options.TlsKey);
    return settings;
}

}  // namespace

// The parameter has a name of its own so that options in the initializers means the stored copy.
// Members are initialized in declaration order, and later ones keep references to earlier ones, so
// moving a member in the class can break this. The mail lambda holds clock by reference, so the
// clock must outlive the service.
Service::Service(const ServiceOptions& serviceOptions, const Handlers::Clock& clock)
    : options(WithDataDirectory(serviceOptions)),
      store(Storage::OpenStore(options.Database, options.DataDirectory / "service.sqlite3")),
      secret(Keys::StorageSecret::LoadOrCreate(
          options.StorageKey.empty() ? options.DataDirectory / "storage.key" : options.StorageKey)),
      mail(*store, secret, MakeMailer(options), [&clock] { return clock.Now(); }),
      boards(Handlers::BoardCatalogue::Load(options.Levels)),
      keyPairs(options.ReadyKeyPairs, options.KeyPairThreads),
      connections(*store, secret, keyPairs, CachedChannels,
                  std::chrono::duration_cast<Storage::TimeSpan>(options.ConnectionExpiry)),
      sweep(connections, options.ConnectionSweepInterval),
      admin(MakeAdmin(options)),
      lists(*store),
      budgets(options.Limits, clock),
      codes(*store, secret, mail, options.Mail, options.Limits.CodeTries, clock),
      players(*store, codes, budgets, clock),
      runs(*store, boards, lists, clock),
      listHandlers(*store, boards, lists),
      adminHandlers(*store, clock),
      router(connections, admin.get(), budgets, {players, runs, listHandlers, adminHandlers}),
      front(router, FrontSettings(options, router)) {
    // Runs when all parts exist but before Bind can let a request in.
    Handlers::KeyOlderUserNames(*store);
}

Service::~Service() = default;

// Binding comes first because the configured port may be 0, and the verifiers need the number
// actually bound. If they cannot be started, the exception leaves Bind with the address already
// bound.
int Service::Bind() {
    const int port = front.Bind(options.Host, options.Port);
    verifiers = StartVerifiers(options, port);
    return port;
}

}  // namespace Orbvale::Service::App
