#include "service/app/Service.h"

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

std::unique_ptr<const Keys::Channel> MakeAdmin(const ServiceOptions& options) {
    if (!options.AdminKey) return nullptr;
    return Keys::LoadAdminChannel(*options.AdminKey, *options.AdminClientKey);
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
    return front.Bind(options.Host, options.Port);
}

}  // namespace Orbvale::Service::App
