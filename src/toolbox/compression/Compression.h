#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <span>
#include <stdexcept>
#include <vector>

// Raw DEFLATE (RFC 1951): no zlib or gzip header, no trailer, no length prefix.
namespace Com::Quarnel::PackrelToolbox::Compression {

// Data that is not a complete raw DEFLATE stream.
class InvalidDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stream of data at the best compression setting.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);
// Everything the stream in data inflates to; bytes after its final block are ignored. Throws
// InvalidDataException for a malformed or truncated stream, and for one that inflates to more
// than maxSize bytes (a bound for data from outside, where a small stream can claim gigabytes).
std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data,
                                     std::size_t maxSize = SIZE_MAX);

// The same work done at once on the calling thread; the result is already complete, with any
// failure stored in it.
std::future<std::vector<std::uint8_t>> CompressAsync(std::span<const std::uint8_t> data);
std::future<std::vector<std::uint8_t>> DecompressAsync(std::span<const std::uint8_t> data);

}  // namespace Com::Quarnel::PackrelToolbox::Compression
