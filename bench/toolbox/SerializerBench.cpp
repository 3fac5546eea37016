/*
 * Times serializing and deserializing a recorded run of 9,000 frames beside a plain memory copy of
 * the same bytes. The run and its serialized form are each built once and shared, and all three
 * benchmarks count that one size per iteration, so their rates can be compared directly.
 */
#include "RecordedRun.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

const RecordedRun::Run& Run() {
    static const RecordedRun::Run run = RecordedRun::MakeRun();
    return run;
}

const std::vector<std::uint8_t>& RunBytes() {
    static const std::vector<std::uint8_t> bytes = ps::Serialize(Run());
    return bytes;
}

void SerializeRecordedRun(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = ps::Serialize(Run());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RunBytes().size()));
    state.counters["bytes"] = static_cast<double>(RunBytes().size());
}

void DeserializeRecordedRun(benchmark::State& state) {
    for (auto _ : state) {
        auto run = ps::Deserialize<RecordedRun::Run>(RunBytes());
        // The object has no single buffer to point at, so its own address is what keeps the result
        // alive for the optimizer.
        benchmark::DoNotOptimize(&run);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RunBytes().size()));
}

// The yardstick: copying the same bytes into a fresh buffer, as Serialize returns one.
void MemcpyRecordedRun(benchmark::State& state) {
    const auto& source = RunBytes();
    for (auto _ : state) {
        // The vector fills itself with zeros first, so the yardstick includes an allocation and
        // that fill.
        std::vector<std::uint8_t> copy(source.size());
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy cannot be left out.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

BENCHMARK(SerializeRecordedRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(DeserializeRecordedRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyRecordedRun)->Unit(benchmark::kMicrosecond);

}  // namespace
