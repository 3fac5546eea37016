#include "engine/net/RuntimeWebClient.h"

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

#include <memory>

namespace Engine {
namespace {

// The service the runtime keeps: the client with the subscription that polls it. Requests that
// outlive it (held by routines or components the runtime drops later) end as network errors.
struct PolledWebClient {
    WebClient client;
    Subscription framePoll;
};

}  // namespace

WebClient& RuntimeWebClient(Runtime& runtime) {
    if (auto* polled = runtime.FindService<PolledWebClient>()) return polled->client;
    auto polled = std::make_shared<PolledWebClient>();
    polled->framePoll = runtime.InputPhase.Subscribe([&client = polled->client] { client.Poll(); });
    return runtime.AddService(std::move(polled)).client;
}

}  // namespace Engine
