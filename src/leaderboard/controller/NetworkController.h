#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "leaderboard/client/IHttpClientWrapper.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/transport/ClientWrapper.h"

#include <cstdint>
#include <string>

namespace Com::Quarnel::Tallyo::HttpClient {

// The game's transport, placed in the registration, level and top-score scenes. Each request is
// a PUT carried out by a routine of this component, so its callback runs on the main thread in
// the frame the reply arrives; requests still in flight when the component goes are abandoned.
class NetworkController : public Engine::Component, public ClientWrapper {
public:
    // Set in the scene; every request that is not answered in this time gets no reply.
    std::int32_t WebRequestTimeOutInMilliseconds = 5000;

    static void Register(Engine::ComponentRegistry& registry);

    // The service's URL (a setting, see ServiceUrl).
    std::string ClientURL() const;
    // The administrator URL: the whole text of "url.txt" in the data folder, line breaks
    // included, read once. Throws std::runtime_error naming the file when it cannot be read.
    const std::string& AdminURL();

    using ClientWrapper::PostAsync;
    void PostAsync(Bytes bytes, const std::string& url, std::int32_t timeout,
                   ReplyCallback callback) override;

private:
    Engine::Routine PostRoutine(Bytes bytes, std::string url, std::int32_t timeout,
                                ReplyCallback callback);

    std::string adminUrl;
};

}  // namespace Com::Quarnel::Tallyo::HttpClient
