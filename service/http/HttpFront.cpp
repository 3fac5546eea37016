/*
 * Runs libmicrohttpd as the service's listener and turns its callbacks into calls to the router. A
 * connection passes Accept, gets its deadline handle in Connection and delivers requests through
 * Request, which gathers the body, has the router answer it and logs the outcome; Completed frees
 * the request and Connection, called again at the close, the handle. Bind has to come before
 * Serve, which blocks until Stop and then shuts the daemon down. The callbacks run on the
 * library's threads and share one front, with its budgets and deadlines.
 */
#include "service/http/HttpFront.h"

#include "service/http/ConnectionDeadlines.h"
#include "service/http/RequestLog.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <spdlog/spdlog.h>

#include <cstdarg>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

namespace Orbvale::Service::Http {

namespace {

constexpr const char* Path = "/Tallyo";

// One request as it comes in.
struct PendingRequest {
    // Set when Request first sees the headers, so the logged time includes receiving the body as
    // well as handling it.
    std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> Body;
};

// The numeric address without its port; "-" for a null address or a family other than IPv4 and
// IPv6, since the buffer then stays empty.
std::string TextOf(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address) {
        if (address->sa_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                      sizeof text);
        } else if (address->sa_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                      sizeof text);
        }
    }
    return text[0] ? text : "-";
}

std::string PeerOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return TextOf(info ? info->client_addr : nullptr);
}

// The socket context is the pointer Connection stored through socketState when the connection
// opened. It is null when no handle was made, so callers have to test it.
ConnectionDeadlines::Watched* WatchedOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionDeadlines::Watched*>(info->socket_context) : nullptr;
}

// The library copies the body, because the caller's reply is gone before the bytes are sent.
// MHD_NO, when no response could be made or queued, makes the library close the connection.
MHD_Result Answer(MHD_Connection* connection, int status, std::span<const std::uint8_t> body) {
    MHD_Response* response = MHD_create_response_from_buffer(
        body.size(), const_cast<std::uint8_t*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    if (!body.empty()) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/octet-stream");
    }
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned int>(status), response);
    // Gives up only this function's reference; a queued response lives on until the library has
    // sent it.
    MHD_destroy_response(response);
    return queued;
}

// The body length the client announced; nothing for a chunked body.
std::optional<std::uint64_t> AnnouncedLength(MHD_Connection* connection) {
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (!length) return std::nullopt;
    char* end = nullptr;
    // A number too large for 64 bits comes back as the largest value, so Request still refuses it.
    // A header that starts with no number counts as no announced length.
    const unsigned long long value = std::strtoull(length, &end, 10);
    return end != length ? std::optional<std::uint64_t>(value) : std::nullopt;
}

sockaddr_storage Resolve(const std::string& host, int port, socklen_t& length) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        throw std::runtime_error("Cannot listen on " + host + ":" + service + ": no such address");
    }
    sockaddr_storage address{};
    // The first address found is the one used. It is copied out because freeaddrinfo releases the
    // list, and sockaddr_storage has room for either IP family.
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    freeaddrinfo(found);
    return address;
}

}  // namespace

struct HttpFront::Callbacks {
    static MHD_Result Accept(void* self, const sockaddr* address, socklen_t /*length*/) {
        auto& front = *static_cast<HttpFront*>(self);
        const std::string peer = Handlers::AddressKey(TextOf(address));
        const auto now = Handlers::DateTime::UtcNow();
        // With the default setting, an address that opens connections in a burst gets its first
        // 120 accepted and the next refused. The second budget lets one warning a minute through
        // for that address, so a flood of connections does not become a flood of log lines.
        if (front.newConnections.TryTake(peer, now)) return MHD_YES;
        if (front.refusalNotes.TryTake(peer, now)) {
            spdlog::warn(
                "http: refusing new connections from {} for a while: more than {} a minute", peer,
                front.settings.NewConnectionsPerAddress);
        }
        return MHD_NO;
    }

    static MHD_Result Request(void* self, MHD_Connection* connection, const char* url,
                              const char* method, const char* /*version*/, const char* upload,
                              std::size_t* uploadSize, void** requestState) {
        auto& front = *static_cast<HttpFront*>(self);
        auto* request = static_cast<PendingRequest*>(*requestState);
        // The library calls Request several times for one request: first with no state, when only
        // the headers are in, then once for each piece of the body, and last with an upload size
        // of zero. Answers given in the first call leave the state null.
        if (!request) {
            // The headers are in; the body, if any, is still to come.
            if (std::strcmp(url, Path) != 0) {
                spdlog::warn("http: 404 for a path other than {} from {}", Path,
                             PeerOf(connection));
                return Answer(connection, 404, {});
            }
            if (std::strcmp(method, MHD_HTTP_METHOD_PUT) != 0 &&
                std::strcmp(method, MHD_HTTP_METHOD_POST) != 0) {
                spdlog::warn("http: 405 for a method other than PUT or POST from {}",
                             PeerOf(connection));
                return Answer(connection, 405, {});
            }
            if (const auto length = AnnouncedLength(connection);
                length && *length > front.settings.MaxBodyBytes) {
                spdlog::warn("http: refused a body of {} bytes from {} unread", *length,
                             PeerOf(connection));
                return Answer(connection, 413, {});
            }
            *requestState = new PendingRequest;
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            // The announced length cannot replace this check, since a chunked body announces none.
            // With a limit of 4,194,304 bytes and 4,194,000 held, a piece of 304 still fits and
            // one of 305 ends the connection.
            if (request->Body.size() + *uploadSize > front.settings.MaxBodyBytes) {
                spdlog::warn("http: closed a connection from {}: its body outgrew {} bytes",
                             PeerOf(connection), front.settings.MaxBodyBytes);
                return MHD_NO;
            }
            // Zeroing the upload size tells the library that the whole piece was taken; otherwise
            // it would offer the remainder again.
            request->Body.insert(request->Body.end(), upload, upload + *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }

        ConnectionDeadlines::Watched* watched = WatchedOf(connection);
        // The body is complete, so the client is not to be cut off for time the handler spends.
        if (watched) front.deadlines->Pause(watched);
        Handlers::RoutedReply reply;
        try {
            reply = front.router.Handle(request->Body, PeerOf(connection));
        } catch (const std::exception& error) {
            // Whatever was thrown must not travel into the C library that called this function.
            // The reply is reset so that nothing half-filled is sent: the client gets a bare 500
            // and the reason goes only to the log.
            reply = {};
            reply.HttpStatus = 500;
            reply.Result = "failed";
            reply.Failure = error.what();
        }
        // Reached after a failure too; without it a paused connection would stay without a
        // deadline.
        if (watched) front.deadlines->Renew(watched);
        LogRequest(reply, std::chrono::steady_clock::now() - request->Started);
        return Answer(connection, reply.HttpStatus, reply.Body);
    }

    // Also runs for requests that broke off or were refused at their headers; the state is null
    // for the latter, and deleting null does nothing.
    static void Completed(void* /*self*/, MHD_Connection* /*connection*/, void** requestState,
                          MHD_RequestTerminationCode /*how*/) {
        delete static_cast<PendingRequest*>(*requestState);
        *requestState = nullptr;
    }

    // Called once as a connection opens and once as it closes. The library closes the socket after
    // the second call, so Forget runs while the descriptor still belongs to this connection.
    static void Connection(void* self, MHD_Connection* connection, void** socketState,
                           MHD_ConnectionNotificationCode event) {
        auto& front = *static_cast<HttpFront*>(self);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            if (info) *socketState = front.deadlines->Watch(info->connect_fd, PeerOf(connection));
        } else if (event == MHD_CONNECTION_NOTIFY_CLOSED && *socketState) {
            front.deadlines->Forget(static_cast<ConnectionDeadlines::Watched*>(*socketState));
            *socketState = nullptr;
        }
    }

    static void Log(void* /*self*/, const char* format, va_list arguments) {
        char line[512];
        // A message longer than 511 characters is cut. The line ends it brings are stripped below,
        // because spdlog adds its own.
        std::vsnprintf(line, sizeof line, format, arguments);
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        spdlog::warn("http: {}", text);
    }
};

HttpFront::HttpFront(const Handlers::RequestRouter& requestRouter, Settings frontSettings)
    : router(requestRouter),
      settings(std::move(frontSettings)),
      deadlines(std::make_unique<ConnectionDeadlines>(settings.RequestTimeout)),
      newConnections(
          {static_cast<double>(settings.NewConnectionsPerAddress), std::chrono::minutes(1)}),
      refusalNotes({1, std::chrono::minutes(1)}) {}

HttpFront::~HttpFront() {
    // Stopped while the members are still alive, because callbacks use them until the daemon has
    // ended. After Serve the pointer is null, so the daemon is not stopped twice.
    if (daemon) MHD_stop_daemon(daemon);
}

int HttpFront::Bind(const std::string& host, int port) {
    socklen_t length = 0;
    const sockaddr_storage address = Resolve(host, port, length);
    unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
    if (address.ss_family == AF_INET6) flags |= MHD_USE_IPv6;
    const bool tls = !settings.TlsCertificate.empty();
    if (tls) flags |= MHD_USE_TLS;
    // The library counts whole seconds and takes 0 as no time-out, so the value is rounded up and
    // kept at 1 or more: 1,500 ms becomes 2. This limits idleness only; ConnectionDeadlines limits
    // the whole request.
    const auto idleSeconds = static_cast<unsigned int>(std::max<long long>(
        1, std::chrono::ceil<std::chrono::seconds>(settings.RequestTimeout).count()));

    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&Callbacks::Log), nullptr},
        {MHD_OPTION_SOCK_ADDR, 0, const_cast<sockaddr_storage*>(&address)},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(settings.Threads), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(settings.MaxConnections), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT,
         static_cast<intptr_t>(settings.MaxConnectionsPerAddress), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(idleSeconds), nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Callbacks::Completed), this},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&Callbacks::Connection), this},
    };
    if (tls) {
        options.push_back(
            {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(settings.TlsCertificate.c_str())});
        options.push_back(
            {MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(settings.TlsKey.c_str())});
    }
    // Ends the array; the MHD_OPTION_END in the call below ends the argument list, and the library
    // needs both.
    options.push_back({MHD_OPTION_END, 0, nullptr});

    // The port argument of 0 has no effect, because the socket address among the options carries
    // the port.
    daemon = MHD_start_daemon(flags, 0, &Callbacks::Accept, this, &Callbacks::Request, this,
                              MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!daemon) {
        throw std::runtime_error("Cannot listen on " + host + ":" + std::to_string(port) +
                                 (tls ? " (or the TLS certificate and key do not fit)" : ""));
    }
    // Asked from the daemon because a requested port of 0 is replaced by one the system picks.
    const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    return bound ? bound->port : port;
}

bool HttpFront::Serve() {
    if (!daemon) return false;
    {
        std::unique_lock lock(mutex);
        // The flag is tested before waiting and is never reset, so a Stop that comes before Serve
        // is not lost.
        stopped.wait(lock, [&] { return stopping; });
    }
    MHD_stop_daemon(daemon);
    daemon = nullptr;
    return true;
}

// Only raises the flag and wakes Serve; the daemon is shut down on the thread that runs Serve.
void HttpFront::Stop() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    stopped.notify_all();
}

}  // namespace Orbvale::Service::Http
