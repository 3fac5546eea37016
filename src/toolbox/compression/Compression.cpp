#include "toolbox/compression/Compression.h"

#include <zlib.h>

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
    std::vector<std::uint8_t> output;
    std::size_t consumed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);
        stream.avail_in = PieceSize(data.size() - consumed);
        const std::size_t produced = output.size();
        output.resize(produced + ChunkSize);
        stream.next_out = output.data() + produced;
        stream.avail_out = static_cast<uInt>(ChunkSize);
        const bool lastPiece = stream.avail_in == data.size() - consumed;
        const uInt offered = stream.avail_in;
        status = deflate(&stream, lastPiece ? Z_FINISH : Z_NO_FLUSH);
        consumed += offered - stream.avail_in;
        output.resize(output.size() - stream.avail_out);
        if (status == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            throw std::runtime_error("DEFLATE compressor failed");
        }
    }
    deflateEnd(&stream);
    return output;
}

std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data, std::size_t maxSize) {
    z_stream stream{};
    if (inflateInit2(&stream, RawDeflateWindowBits) != Z_OK) {
        throw std::runtime_error("Cannot start the DEFLATE decompressor");
    }
    std::vector<std::uint8_t> output;
    std::size_t consumed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);
        stream.avail_in = PieceSize(data.size() - consumed);
        const std::size_t produced = output.size();
        output.resize(produced + ChunkSize);
        stream.next_out = output.data() + produced;
        stream.avail_out = static_cast<uInt>(ChunkSize);
        const uInt offered = stream.avail_in;
        status = inflate(&stream, Z_NO_FLUSH);
        consumed += offered - stream.avail_in;
        output.resize(output.size() - stream.avail_out);
        // Z_BUF_ERROR with output room left means the input ran out before the final block.
        const bool truncated = status == Z_BUF_ERROR && stream.avail_out != 0;
        if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR ||
            status == Z_STREAM_ERROR || truncated) {
            const char* reason = truncated ? "The compressed data ends before its final block"
                                           : "The compressed data is not a valid DEFLATE stream";
            inflateEnd(&stream);
            throw InvalidDataException(reason);
        }
        if (output.size() > maxSize) {
            inflateEnd(&stream);
            throw InvalidDataException("The compressed data inflates beyond the allowed size");
        }
    }
    inflateEnd(&stream);
    return output;
}

std::future<std::vector<std::uint8_t>> CompressAsync(std::span<const std::uint8_t> data) {
    return Completed([data] { return Compress(data); });
}

std::future<std::vector<std::uint8_t>> DecompressAsync(std::span<const std::uint8_t> data) {
    return Completed([data] { return Decompress(data); });
}

}  // namespace Com::Quarnel::PackrelToolbox::Compression
