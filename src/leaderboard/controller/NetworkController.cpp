/*
 * Sends leaderboard requests as PUTs from a coroutine and hands the outcome to a callback.
 * PostAsync starts PostRoutine, which suspends until the web request finishes and then calls back
 * with the body, or with nothing after a network or HTTP error. The service URL is asked of
 * ServiceUrl on every call, while the administrator URL is read from disk and kept in adminUrl.
 */
#include "leaderboard/controller/NetworkController.h"

#include "engine/net/RuntimeWebClient.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Device.h"
#include "leaderboard/client/ServiceUrl.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Com::Quarnel::Tallyo::HttpClient {

void NetworkController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<NetworkController>("NetworkController")
        .Field("WebRequestTimeOutInMilliseconds",
               &NetworkController::WebRequestTimeOutInMilliseconds);
}

std::string NetworkController::ClientURL() const {
    return ServiceUrl::Get();
}

const std::string& NetworkController::AdminURL() {
    // Emptiness doubles as the "not read yet" mark, so an empty file is opened and read again on
    // the next call.
    if (!adminUrl.empty()) return adminUrl;
    const std::string path = (Engine::Device::DataFolder() / "url.txt").string();
    spdlog::info("URLPATH = {}", path);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("The administrator URL file cannot be read: " + path);
    adminUrl.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    spdlog::info("URL = {}", adminUrl);
    return adminUrl;
}

void NetworkController::PostAsync(Bytes bytes, const std::string& url, std::int32_t timeout,
                                  ReplyCallback callback) {
    StartRoutine(PostRoutine(std::move(bytes), url, timeout, std::move(callback)));
}

// The parameters are taken by value because the routine outlives the PostAsync call that started
// it; a reference to the caller's url could dangle once the routine suspends.
Engine::Routine NetworkController::PostRoutine(Bytes bytes, std::string url, std::int32_t timeout,
                                               ReplyCallback callback) {
    std::unique_ptr<Engine::WebRequest> request =
        Engine::RuntimeWebClient(GetRuntime()).Put(url, std::move(bytes), timeout);
    co_await *request;
    // Stays empty on either kind of failure, so an HTTP error and a lost connection look the same
    // to the callback; the log alone tells them apart.
    std::optional<Bytes> reply;
    if (request->IsNetworkError()) {
        spdlog::warn("Leaderboard request failed: {}", request->NetworkError());
    } else if (request->IsHttpError()) {
        spdlog::warn("Leaderboard request failed: HTTP status {}", request->ResponseCode());
    } else {
        reply = request->ResponseBody();
    }
    // The request is released before the callback runs; a failure in the callback ends this
    // routine and the engine logs it.
    request.reset();
    callback(std::move(reply));
}

}  // namespace Com::Quarnel::Tallyo::HttpClient
