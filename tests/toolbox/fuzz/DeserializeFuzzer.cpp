#include "FuzzedRecords.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

// Reading any bytes either fails with an exception or yields an object whose bytes read back
// to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
    FuzzedRecords::Envelope envelope;
    try {
        envelope = ps::Deserialize<FuzzedRecords::Envelope>(std::span(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    const auto written = ps::Serialize(envelope);
    const auto rewritten = ps::Serialize(ps::Deserialize<FuzzedRecords::Envelope>(written));
    if (written != rewritten) __builtin_trap();
    return 0;
}
