#pragma once

#include "service/app/ServiceOptions.h"
#include "service/app/VerifierPool.h"
#include "service/handlers/AdminHandlers.h"
#include "service/handlers/BoardCatalogue.h"
#include "service/handlers/Clock.h"
#include "service/handlers/ListHandlers.h"
#include "service/handlers/PeerBudgets.h"
#include "service/handlers/PlayerHandlers.h"
#include "service/handlers/RequestRouter.h"
#include "service/handlers/RunHandlers.h"
#include "service/handlers/TopScoreLists.h"
#include "service/handlers/VerificationCodes.h"
#include "service/http/HttpFront.h"
#include "service/keys/ConnectionKeys.h"
#include "service/keys/ConnectionSweep.h"
#include "service/keys/KeyPairPool.h"
#include "service/keys/StorageSecret.h"
#include "service/mail/MailSender.h"
#include "service/storage/LeaderboardStore.h"

#include <memory>
#include <thread>

namespace Orbvale::Service::App {

// The whole service, put together from its options: the store (DIR/service.sqlite3, or the
// PostgreSQL database that other processes share), the storage secret, mail, the boards, the
// keys, the HTTP front and the verifiers.
class Service {
public:
    // Throws (with a message for the operator) when a part cannot be set up.
    Service(const ServiceOptions& options, const Handlers::Clock& clock);
    ~Service();

    // Binds the address and starts the verifiers; the port actually bound.
    int Bind();
    // Serves on the calling thread until Stop(); false when serving failed.
    bool Serve() { return front.Serve(); }
    void Stop() { front.Stop(); }

    // The request path behind the HTTP front, for feeding it bodies directly.
    const Handlers::RequestRouter& Router() const { return router; }

private:
    const ServiceOptions options;
    const std::unique_ptr<Storage::LeaderboardStore> store;
    const Keys::StorageSecret secret;
    Mail::MailSender mail;
    const Handlers::BoardCatalogue boards;
    Keys::KeyPairPool keyPairs;
    Keys::ConnectionKeys connections;
    Keys::ConnectionSweep sweep;
    std::unique_ptr<const Keys::Channel> admin;
    Handlers::TopScoreLists lists;
    Handlers::PeerBudgets budgets;
    const Handlers::VerificationCodes codes;
    Handlers::PlayerHandlers players;
    Handlers::RunHandlers runs;
    Handlers::ListHandlers listHandlers;
    Handlers::AdminHandlers adminHandlers;
    const Handlers::RequestRouter router;
    Http::HttpFront front;
    // Last: the verifiers stop before anything they talk to goes.
    std::unique_ptr<VerifierPool> verifiers;
};

}  // namespace Orbvale::Service::App
