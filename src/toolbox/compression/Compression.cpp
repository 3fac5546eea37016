#include "toolbox/compression/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace Com::Quarnel::PackrelToolbox::Compression {

namespace {

// Negative window bits select raw DEFLATE: no zlib header and no Adler-32 trailer.
constexpr int RawDeflateWindowBits = -15;
constexpr int MemoryLevel = 9;
constexpr std::size_t ChunkSize = 64 * 1024;

// zlib counts input in 32-bit units; larger inputs are fed in pieces.
uInt PieceSize(std::size_t remaining) {
    return static_cast<uInt>(std::min<std::size_t>(remaining, std::numeric_limits<uInt>::max()));
}

// Ends a zlib stream on every path out.
struct StreamEnd {
    z_stream& stream;
    int (*end)(z_streamp);
    ~StreamEnd() { end(&stream); }
};

// Feeds data through the stream in pieces, collecting its output in growing chunks, until
// step (given whether the last piece is in) reports the end of the stream. step throws on
// failure.
template <class Step>
std::vector<std::uint8_t> Pump(z_stream& stream, std::span<const std::uint8_t> data, Step step) {
    std::vector<std::uint8_t> output;
    std::size_t consumed = 0;
    bool finished = false;
    while (!finished) {
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);
        stream.avail_in = PieceSize(data.size() - consumed);
        const uInt offered = stream.avail_in;
        const std::size_t produced = output.size();
        output.resize(produced + ChunkSize);
        stream.next_out = output.data() + produced;
        stream.avail_out = static_cast<uInt>(ChunkSize);
        finished = step(offered == data.size() - consumed);
        consumed += offered - stream.avail_in;
        output.resize(output.size() - stream.avail_out);
    }
    return output;
}

template <class Work>
std::future<std::vector<std::uint8_t>> Completed(Work work) {
    std::promise<std::vector<std::uint8_t>> promise;
    try {
        promise.set_value(work());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
    return promise.get_future();
}

}  // namespace

std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, RawDeflateWindowBits, MemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("Cannot start the DEFLATE compressor");
    }
    const StreamEnd end{stream, deflateEnd};
    return Pump(stream, data, [&](bool lastPiece) {
        const int status = deflate(&stream, lastPiece ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("DEFLATE compressor failed");
        return status == Z_STREAM_END;
    });
}

std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data, std::size_t maxSize) {
    z_stream stream{};
    if (inflateInit2(&stream, RawDeflateWindowBits) != Z_OK) {
        throw std::runtime_error("Cannot start the DEFLATE decompressor");
    }
    const StreamEnd end{stream, inflateEnd};
    return Pump(stream, data, [&](bool) {
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR with output room left means the input ran out before the final block.
        if (status == Z_BUF_ERROR && stream.avail_out != 0) {
            throw InvalidDataException("The compressed data ends before its final block");
        }
        if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR ||
            status == Z_STREAM_ERROR) {
            throw InvalidDataException("The compressed data is not a valid DEFLATE stream");
        }
        if (stream.total_out > maxSize) {
            throw InvalidDataException("The compressed data inflates beyond the allowed size");
        }
        return status == Z_STREAM_END;
    });
}

std::future<std::vector<std::uint8_t>> CompressAsync(std::span<const std::uint8_t> data) {
    return Completed([data] { return Compress(data); });
}

std::future<std::vector<std::uint8_t>> DecompressAsync(std::span<const std::uint8_t> data) {
    return Completed([data] { return Decompress(data); });
}

}  // namespace Com::Quarnel::PackrelToolbox::Compression
