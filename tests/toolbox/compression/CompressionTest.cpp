/*
 * Checks that the compression functions write raw deflate streams, read them back and reject bad
 * ones. Output is read both by the library's own decompressor and by a direct zlib call, so an
 * error shared by the two halves of the library would still show. The remaining tests cover
 * trailing bytes, malformed input, the size bound and the futures returned by the async forms.
 */
#include "toolbox/compression/Compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace Compression = Com::Quarnel::PackrelToolbox::Compression;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A fixed seed gives the same bytes on every run. Random data hardly compresses, which exercises
// the opposite case to the repetitive input.
Bytes RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// An independent decoder: zlib's one-shot inflate with raw window bits.
Bytes InflateIndependently(const Bytes& stream, std::size_t expectedSize) {
    // One spare byte gives zlib a real buffer even when nothing is expected, and lets output that
    // is too long show up as a size mismatch.
    Bytes output(expectedSize + 1);
    z_stream inflater{};
    // Negative window bits tell zlib to expect no header or checksum; 15 is the largest window.
    EXPECT_EQ(inflateInit2(&inflater, -15), Z_OK);
    inflater.next_in = const_cast<Bytef*>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = output.data();
    inflater.avail_out = static_cast<uInt>(output.size());
    // Z_FINISH asks for everything in one call, so any result but Z_STREAM_END means the stream
    // was incomplete or did not fit.
    EXPECT_EQ(inflate(&inflater, Z_FINISH), Z_STREAM_END);
    output.resize(inflater.total_out);
    inflateEnd(&inflater);
    return output;
}

TEST(Compression, RoundTripsAndIsARawStreamAnyDecoderReads) {
    const Bytes repetitive(200'000, 0x41);
    for (const Bytes& data : {Bytes{}, Bytes{0x00}, repetitive, RandomBytes(300'000, 7)}) {
        const Bytes compressed = Compression::Compress(data);
        EXPECT_EQ(Compression::Decompress(compressed), data);
        EXPECT_EQ(InflateIndependently(compressed, data.size()), data);
    }
    EXPECT_LT(Compression::Compress(repetitive).size(), 1000u);
    // No zlib header: an empty input is the single empty final block.
    EXPECT_EQ(Compression::Compress(Bytes{}), (Bytes{0x03, 0x00}));
}

TEST(Compression, BytesAfterTheFinalBlockAreIgnored) {
    Bytes compressed = Compression::Compress(Bytes{1, 2, 3});
    compressed.push_back(0xEE);
    EXPECT_EQ(Compression::Decompress(compressed), (Bytes{1, 2, 3}));
}

TEST(Compression, MalformedOrTruncatedStreamsFail) {
    const Bytes whole = Compression::Compress(RandomBytes(5000, 3));
    const Bytes truncated(whole.begin(),
                          whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    // The empty input has no block at all, 0xFF and 0x07 both open with the reserved block type 3,
    // and the truncated stream stops before its end.
    for (const Bytes& bad : {Bytes{}, Bytes{0xFF, 0xFF, 0xFF}, Bytes{0x07}, truncated}) {
        EXPECT_THROW(Compression::Decompress(bad), Compression::InvalidDataException);
    }
}

TEST(Compression, BoundedDecompressionRefusesAnInflatedStream) {
    const Bytes zeros(1 << 20, 0);
    const Bytes compressed = Compression::Compress(zeros);
    // The bound is inclusive: 1,048,576 zeros pass with a limit of exactly that size and fail with
    // one byte less.
    EXPECT_EQ(Compression::Decompress(compressed, zeros.size()), zeros);
    EXPECT_THROW(Compression::Decompress(compressed, zeros.size() - 1),
                 Compression::InvalidDataException);
}

TEST(Compression, AsyncFormsAreCompleteAtOnce) {
    const Bytes data{9, 8, 7};
    auto compressed = Compression::CompressAsync(data);
    // A zero wait reports ready only if the result already exists; a deferred or still running
    // task would give another status.
    ASSERT_EQ(compressed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    const Bytes stream = compressed.get();
    auto decompressed = Compression::DecompressAsync(stream);
    ASSERT_EQ(decompressed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(decompressed.get(), data);

    auto failed = Compression::DecompressAsync(Bytes{0xFF});
    ASSERT_EQ(failed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // The error travels inside the future and surfaces at get(), not at the call that started the
    // work.
    EXPECT_THROW(failed.get(), Compression::InvalidDataException);
}

}  // namespace
