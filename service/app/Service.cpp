#include "service/app/Service.h"

#include "service/app/VerifierKeys.h"
#include "service/keys/AdminChannel.h"
#include "service/mail/MailQueue.h"
#include "service/mail/OutboxMailer.h"
#include "service/mail/SmtpMailer.h"

#include <filesystem>

namespace Orbvale::Service::App {

namespace {

// Channels kept ready in memory; beyond that the least recently used is loaded again on need.
constexpr std::size_t CachedChannels = 20000;

const ServiceOptions& WithDataDirectory(const ServiceOptions& options) {
    std::filesystem::create_directories(options.DataDirectory);
    return options;
}

std::unique_ptr<Mail::Mailer> MakeMailer(const ServiceOptions& options) {
    if (options.SmtpUrl) {
        return std::make_unique<Mail::MailQueue>(
            std::make_unique<Mail::SmtpMailer>(*options.SmtpUrl, options.MailFrom));
    }
    return std::make_unique<Mail::OutboxMailer>(options.MailOutbox, options.MailFrom);
}

VerifierKeys OwnAdminKeys(const ServiceOptions& options) {
    return VerifierKeys::InFolder(options.DataDirectory / "admin");
}

std::unique_ptr<const Keys::Channel> MakeAdmin(const ServiceOptions& options) {
    if (options.AdminKey) return Keys::LoadAdminChannel(*options.AdminKey, *options.AdminClientKey);
    const VerifierKeys keys = OwnAdminKeys(options);
    return Keys::LoadAdminChannel(keys.ServiceKey, keys.AdministratorPublicKey);
}

// The service as its verifiers on this machine reach it.
std::string LoopbackUrl(const std::string& host, int port) {
    std::string reachable = host;
    if (host.empty() || host == "0.0.0.0") reachable = "127.0.0.1";
    if (host == "::") reachable = "::1";
    if (reachable.find(':') != std::string::npos) reachable = "[" + reachable + "]";
    return "http://" + reachable + ":" + std::to_string(port) + "/Tallyo";
}

std::unique_ptr<VerifierPool> StartVerifiers(const ServiceOptions& options, int port) {
    if (options.Verifiers == 0) return nullptr;
    const std::filesystem::path program =
        options.VerifierProgram.empty() ? VerifierPool::FindGameProgram() : options.VerifierProgram;
    if (program.empty()) {
        throw std::runtime_error(
            "No game program (orbvale) beside the service or on the search path to verify runs "
            "with: name it with --verifier-program, or run verifiers elsewhere with --verifiers 0");
    }
    return std::make_unique<VerifierPool>(VerifierPool::Settings{
        program, LoopbackUrl(options.Host, port), OwnAdminKeys(options).VerifierKeyFile,
        options.DataDirectory / "verifiers", options.Verifiers});
}

}  // namespace

Service::Service(const ServiceOptions& serviceOptions, const Handlers::Clock& clock)
    : options(WithDataDirectory(serviceOptions)),
      store(options.DataDirectory / "service.sqlite3"),
      secret(Keys::StorageSecret::LoadOrCreate(options.DataDirectory / "storage.key")),
      mailer(MakeMailer(options)),
      boards(Handlers::BoardCatalogue::Load(options.Levels)),
      connections(store, secret, CachedChannels),
      admin(MakeAdmin(options)),
      lists(store),
      codes(store, secret, *mailer, clock),
      players(store, codes, clock),
      runs(store, boards, lists, clock),
      listHandlers(store, boards, lists),
      adminHandlers(store, lists, clock),
      router(connections, admin.get(), {players, runs, listHandlers, adminHandlers}),
      front(router, {options.WorkerThreads, Http::HttpFront::Settings{}.MaxBodyBytes}) {}

Service::~Service() = default;

int Service::Bind() {
    const int port = front.Bind(options.Host, options.Port);
    verifiers = StartVerifiers(options, port);
    return port;
}

}  // namespace Orbvale::Service::App
