#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Orbvale::Service::Keys {

// The service's own secret, from which it seals what must not be stored in the clear (each
// connection's private key) and digests the verification codes it hands out. Two separate keys
// are derived from it, one per use.
class StorageSecret {
public:
    static constexpr std::size_t Size = 32;
    using Digest = std::array<std::uint8_t, 32>;

    explicit StorageSecret(std::span<const std::uint8_t, Size> secret);

    // Reads the secret from file, or creates the file (readable by its owner only) with a new
    // random secret when there is none. Throws std::runtime_error, naming the file, for a file
    // of the wrong size or one that cannot be read or written.
    static StorageSecret LoadOrCreate(const std::filesystem::path& file);

    // AES-256-GCM: a random 12-byte nonce, the ciphertext and the 16-byte tag.
    std::vector<std::uint8_t> Seal(std::span<const std::uint8_t> plain) const;
    // Throws std::runtime_error for sealed bytes that were damaged or sealed under another secret.
    std::vector<std::uint8_t> Open(std::span<const std::uint8_t> sealed) const;

    // HMAC-SHA-256 of the owner's id and a code, so that a stolen store reveals no live code.
    Digest DigestCode(std::span<const std::uint8_t> owner, std::string_view code) const;

private:
    // Nothing when there is no file.
    static std::optional<StorageSecret> Load(const std::filesystem::path& file);

    std::array<std::uint8_t, Size> sealKey{};
    std::array<std::uint8_t, Size> codeKey{};
};

}  // namespace Orbvale::Service::Keys
