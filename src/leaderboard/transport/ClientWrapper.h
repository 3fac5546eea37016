/*
 * Turns client and admin envelopes into bytes and passes them to the PostAsync overload for bytes,
 * which a derived transport supplies. Address, time-out and callback go through unchanged.
 */
#pragma once

#include "leaderboard/client/IHttpClientWrapper.h"
#include "leaderboard/records/AdminRequestEnvelope.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/RecordTypes.h"

#include <cstdint>
#include <string>

namespace Com::Quarnel::Tallyo::HttpClient {

// A transport that only needs to know how to send bytes: envelopes go out as their serializer
// bytes.
class ClientWrapper : public IHttpClientWrapper {
public:
    void PostAsync(const Request::ClientRequestEnvelope& requestEnvelope, const std::string& url,
                   std::int32_t timeout, ReplyCallback callback) override {
        PostAsync(ps::Serialize(requestEnvelope), url, timeout, std::move(callback));
    }
    void PostAsync(const Request::AdminRequestEnvelope& requestEnvelope, const std::string& url,
                   std::int32_t timeout, ReplyCallback callback) override {
        PostAsync(ps::Serialize(requestEnvelope), url, timeout, std::move(callback));
    }
    // Declared again here because the two overloads above hide the base class's PostAsync names;
    // without it their calls with serialized bytes would not find this overload.
    void PostAsync(Bytes bytes, const std::string& url, std::int32_t timeout,
                   ReplyCallback callback) override = 0;
};

}  // namespace Com::Quarnel::Tallyo::HttpClient
