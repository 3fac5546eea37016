/*
 * Times compression, encryption and the RSA exchange on one shared 4 KiB message and reports each
 * as time and as bytes per second. A benchmark hands its operation to Measure, which repeats it in
 * the timed loop, while the message, the keys and the two RSA ends are built on first use and then
 * shared. The decompressing and decrypting benchmarks prepare their input before the loop, so that
 * only the way back is timed.
 */
#include "RecordedRun.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/crypto/CryptoKeys.h"
#include "toolbox/crypto/Encryption.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
namespace Compression = Com::Quarnel::PackrelToolbox::Compression;
namespace Crypto = Com::Quarnel::PackrelToolbox::Crypto;
namespace rsa = Com::Quarnel::PackrelToolbox::RSA;

constexpr std::size_t MessageSize = 4096;

// 4 KiB of serializer bytes from a recorded run: what the channel typically carries.
const std::vector<std::uint8_t>& Message() {
    static const std::vector<std::uint8_t> message = [] {
        auto bytes = ps::Serialize(RecordedRun::MakeRun(200));
        // Cuts the serialized run to exactly MessageSize, or fills it with zeros if it is shorter,
        // so that the byte count in Measure is right.
        bytes.resize(MessageSize);
        return bytes;
    }();
    return message;
}

const Crypto::CryptoKeys& Keys() {
    static const Crypto::CryptoKeys keys(ps::Guid::NewGuid(), ps::Guid::NewGuid());
    return keys;
}

template <class Work>
void Measure(benchmark::State& state, Work work) {
    for (auto _ : state) {
        auto result = work();
        // Without this the compiler could drop work whose result nobody reads. It also means that
        // whatever work returns must have data().
        benchmark::DoNotOptimize(result.data());
    }
    // Counts message bytes, not result bytes: 1,000 iterations count as 4,096,000 bytes even where
    // the result is smaller or larger.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MessageSize));
}

void Compress4KiB(benchmark::State& state) {
    Measure(state, [] { return Compression::Compress(Message()); });
    // Compresses once more after the timed loop, just to report the size.
    state.counters["compressed"] = static_cast<double>(Compression::Compress(Message()).size());
}

void Decompress4KiB(benchmark::State& state) {
    const auto compressed = Compression::Compress(Message());
    Measure(state, [&] { return Compression::Decompress(compressed); });
}

void Encrypt4KiB(benchmark::State& state) {
    Measure(state, [] { return Crypto::Encryption::Instance().Encrypt(Message(), Keys()); });
}

void Decrypt4KiB(benchmark::State& state) {
    const auto cipher = Crypto::Encryption::Instance().Encrypt(Message(), Keys());
    Measure(state, [&] { return Crypto::Encryption::Instance().Decrypt(cipher, Keys()); });
}

void EncryptWithCompression4KiB(benchmark::State& state) {
    Measure(state, [] {
        return Crypto::Encryption::Instance().EncryptWithCompression(Message(), Keys());
    });
}

struct RsaEnds {
    rsa::RsaCommunication client;
    rsa::RsaCommunication service;
    RsaEnds() {
        // The public keys are crossed, so that what client encrypts can be decrypted by service,
        // as RsaDecryptBytes4KiB needs.
        client.SetRemotePublicKeyInfo(service.GetPublicKey());
        service.SetRemotePublicKeyInfo(client.GetPublicKey());
    }
};

RsaEnds& Ends() {
    static RsaEnds ends;
    return ends;
}

void RsaEncryptBytes4KiB(benchmark::State& state) {
    Measure(state, [] { return Ends().client.EncryptBytes(Message()); });
}

void RsaDecryptBytes4KiB(benchmark::State& state) {
    const auto encrypted = Ends().client.EncryptBytes(Message());
    Measure(state, [&] { return Ends().service.DecryptBytes(encrypted); });
}

BENCHMARK(Compress4KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decompress4KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(Encrypt4KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decrypt4KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncryptWithCompression4KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(RsaEncryptBytes4KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(RsaDecryptBytes4KiB)->Unit(benchmark::kMicrosecond);

}  // namespace
