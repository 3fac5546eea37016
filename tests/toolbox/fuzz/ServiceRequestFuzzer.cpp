#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "service/app/Service.h"
#include "toolbox/rsa/KeyPairs.h"
#include "toolbox/rsa/RsaCommunication.h"
#include "toolbox/serialization/Serialization.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <stdexcept>

// Request bodies through the whole request path (envelope, decryption, handlers, a store in a
// temporary folder) as the HTTP front hands them on. Every body must end in a reply, never in an
// escaping exception or a sanitizer report. The first byte picks the shape: a body as it is,
// or a client envelope of the given type on an opened connection whose data is the rest,
// encrypted, so that the handlers see arbitrary payloads.
namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
namespace rsa = Com::Quarnel::PackrelToolbox::RSA;
using Orbvale::Service::App::Service;
using Orbvale::Service::App::ServiceOptions;
using Bytes = std::vector<std::uint8_t>;

// An hour passes between two bodies, so that no budget runs dry over a long run.
class FuzzClock : public Orbvale::Service::Handlers::Clock {
public:
    ps::DateTime Now() const override { return ps::DateTime(ticks.load(), ps::DateTimeKind::Utc); }
    void Advance() { ticks += ps::TimeSpan(std::chrono::hours(1)).count(); }

private:
    std::atomic<std::int64_t> ticks{ps::DateTime(2024, 5, 10).Ticks()};
};

void WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct Harness {
    std::filesystem::path folder;
    FuzzClock clock;
    std::unique_ptr<Service> service;
    rsa::RsaCommunication channel;
    std::int32_t connection = 0;

    Harness() {
        spdlog::set_level(spdlog::level::off);
        char name[] = "/tmp/orbvale-fuzz-service-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("no temporary folder");
        folder = name;
        std::ofstream(folder / "levels") << "1|Level 1|Level1|Track|0|1\n";
        const Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA::KeyPairs admin(1024);
        WriteFile(folder / "admin.key", admin.LocalPrivateKeys);
        WriteFile(folder / "admin-client.pub", admin.RemotePublicKey);
        ServiceOptions options;
        options.DataDirectory = folder / "data";
        options.Levels = folder / "levels";
        options.MailOutbox = folder / "outbox";
        options.AdminKey = folder / "admin.key";
        options.AdminClientKey = folder / "admin-client.pub";
        service = std::make_unique<Service>(options, clock);

        const auto reply =
            service->Router().Handle(ps::Serialize(Tallyo::Request::ClientRequestEnvelope(
                                         Tallyo::Request::RequestType::StartNewConnectionSession, 0,
                                         std::nullopt, channel.GetPublicKey())),
                                     "192.0.2.1");
        const auto envelope =
            ps::Deserialize<Tallyo::ResponseEnvelope>(channel.DecryptBytes(reply.Body));
        const auto opened =
            ps::Deserialize<Tallyo::MessageData::ResponseStartNewConnectionMessage>(envelope.Data);
        channel.SetRemotePublicKeyInfo(opened.PublicKey);
        connection = opened.ConnectionId;
    }
    ~Harness() {
        service.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = TheHarness();
    harness.clock.Advance();
    const std::span<const std::uint8_t> input(data, size);
    if (size < 2 || data[0] % 2 == 0) {
        harness.service->Router().Handle(input, "192.0.2.1");
        return 0;
    }
    const auto type = static_cast<Tallyo::Request::RequestType>(data[1] % 16);
    const Bytes payload(input.begin() + 2, input.end());
    const Bytes body = ps::Serialize(Tallyo::Request::ClientRequestEnvelope(
        type, harness.connection, ps::Guid(), harness.channel.EncryptBytes(payload)));
    harness.service->Router().Handle(body, "192.0.2.1");
    return 0;
}
