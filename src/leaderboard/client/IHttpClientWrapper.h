#pragma once

#include "leaderboard/records/AdminRequestEnvelope.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/RecordTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Com::Quarnel::Tallyo::HttpClient {

// Called once with the reply body, or with nothing when no usable reply came.
using ReplyCallback = std::function<void(std::optional<Bytes>)>;

// Carries one request to the service and calls back, on the thread that issued it, with the
// reply. The request kind travels inside the body; the transport adds no header of its own.
class IHttpClientWrapper {
public:
    virtual ~IHttpClientWrapper() = default;

    // Sends the serializer bytes of the envelope.
    virtual void PostAsync(const Request::ClientRequestEnvelope& requestEnvelope,
                           const std::string& url, std::int32_t timeout,
                           ReplyCallback callback) = 0;
    virtual void PostAsync(const Request::AdminRequestEnvelope& requestEnvelope,
                           const std::string& url, std::int32_t timeout,
                           ReplyCallback callback) = 0;
    // Sends the bytes as they are.
    virtual void PostAsync(Bytes bytes, const std::string& url, std::int32_t timeout,
                           ReplyCallback callback) = 0;

protected:
    IHttpClientWrapper() = default;
    IHttpClientWrapper(const IHttpClientWrapper&) = default;
    IHttpClientWrapper& operator=(const IHttpClientWrapper&) = default;
};

}  // namespace Com::Quarnel::Tallyo::HttpClient
