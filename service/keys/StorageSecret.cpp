/*
 * Keeps a 32-byte random secret in a file and derives from it one key for sealing and one for
 * digesting codes. LoadOrCreate is the way in from disk: it loads the file or, when there is none,
 * writes a new secret and puts it under its final name in one step. Seal and Open are a pair that
 * must agree on the layout of nonce, ciphertext and tag. The derived keys are fixed at
 * construction, and the const methods only read them.
 */
#include "service/keys/StorageSecret.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace Orbvale::Service::Keys {

namespace {

constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::array<std::uint8_t, StorageSecret::Size> Hmac(std::span<const std::uint8_t> key,
                                                   std::span<const std::uint8_t> message) {
    std::array<std::uint8_t, StorageSecret::Size> out{};
    unsigned length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(),
              message.size(), out.data(), &length)) {
        throw std::runtime_error("HMAC-SHA-256 failed");
    }
    return out;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::runtime_error("Cannot create a cipher context");
    return context;
}

// Makes a new name in the folder survive a crash.
void SyncFolderOf(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which open() would not accept, so the current
    // folder stands in for it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The secret already has its name by now, so a folder that cannot be synced does not fail the
    // start.
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

// The raw secret is the HMAC key and a fixed label the message, so the same file gives the same
// two keys after every restart. Changing a label makes everything sealed or digested under its key
// unusable.
StorageSecret::StorageSecret(std::span<const std::uint8_t, Size> secret)
    : sealKey(Hmac(secret, AsBytes("orbvale-service seal"))),
      codeKey(Hmac(secret, AsBytes("orbvale-service code"))) {}

StorageSecret StorageSecret::LoadOrCreate(const std::filesystem::path& file) {
    if (std::optional<StorageSecret> stored = Load(file)) return *stored;
    std::array<std::uint8_t, Size> secret{};
    if (RAND_bytes(secret.data(), static_cast<int>(secret.size())) != 1) {
        throw std::runtime_error("No secure random source for the storage secret");
    }
    // Written whole to a file of this process's own and synced before it takes the secret's
    // name, so that a crash leaves either no secret or the whole one. link() rather than
    // rename(): of two services starting on one folder, the first secret stays and the second
    // service takes it.
    std::string writtenName = file.filename().string();
    // The process id keeps two services starting at once from writing to one file: for a file
    // named secret and process 4711 this gives secret.4711.new.
    writtenName += '.';
    writtenName += std::to_string(::getpid());
    writtenName += ".new";
    const std::filesystem::path written = file.parent_path() / writtenName;
    const int descriptor = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(),
                                "Cannot create " + written.string());
    }
    // A short write counts as a failure too, and link() is then not tried, so a partial secret
    // never gets the final name.
    const bool whole =
        ::write(descriptor, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) &&
        ::fsync(descriptor) == 0;
    ::close(descriptor);
    const bool named = whole && ::link(written.c_str(), file.c_str()) == 0;
    // Saved before unlink(), which may set errno itself.
    const int error = errno;
    ::unlink(written.c_str());
    if (!whole) throw std::runtime_error("Cannot write " + written.string());
    if (!named) {
        // Another service named its secret after Load found none here. Its secret is used and the
        // one made here is dropped, so that both can open what either seals.
        if (error == EEXIST) {
            if (std::optional<StorageSecret> theirs = Load(file)) return *theirs;
        }
        throw std::system_error(error, std::generic_category(), "Cannot create " + file.string());
    }
    SyncFolderOf(file);
    return StorageSecret(secret);
}

std::optional<StorageSecret> StorageSecret::Load(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    if (!in) {
        // Only a file that does not exist counts as no secret. One that is there but cannot be
        // opened throws, so that LoadOrCreate does not go on to make another.
        if (!std::filesystem::exists(file)) return std::nullopt;
        throw std::runtime_error("Cannot read " + file.string());
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != Size) {
        throw std::runtime_error(
            file.string() + " is damaged: it holds " + std::to_string(bytes.size()) +
            " bytes, not a 32-byte secret. Put back a copy of it, or remove it to start with a "
            "new secret: players then make new connections and ask for new verification codes");
    }
    std::array<std::uint8_t, Size> secret{};
    std::copy(bytes.begin(), bytes.end(), secret.begin());
    return StorageSecret(secret);
}

// GCM ciphertext is as long as its plaintext, so 100 bytes become 12 + 100 + 16 = 128.
std::vector<std::uint8_t> StorageSecret::Seal(std::span<const std::uint8_t> plain) const {
    std::vector<std::uint8_t> sealed(NonceSize + plain.size() + TagSize);
    // Drawn anew for each call, because GCM loses its protection when a nonce is used twice under
    // one key. It is stored in front, where Open reads it back.
    if (RAND_bytes(sealed.data(), NonceSize) != 1) throw std::runtime_error("No random nonce");
    const CipherContext context = NewContext();
    int length = 0;
    // The order matters: the tag exists only after the final step, which itself adds no bytes in
    // GCM.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, sealKey.data(),
                           sealed.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), sealed.data() + NonceSize, &length, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), sealed.data() + NonceSize + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize,
                            sealed.data() + NonceSize + plain.size()) != 1) {
        throw std::runtime_error("Sealing failed");
    }
    return sealed;
}

std::vector<std::uint8_t> StorageSecret::Open(std::span<const std::uint8_t> sealed) const {
    // Keeps the subtraction below from wrapping round. Exactly 28 bytes pass, as the sealed form
    // of an empty plaintext.
    if (sealed.size() < NonceSize + TagSize) throw std::runtime_error("Sealed data is too short");
    const std::size_t plainSize = sealed.size() - NonceSize - TagSize;
    std::vector<std::uint8_t> plain(plainSize);
    const CipherContext context = NewContext();
    int length = 0;
    std::array<std::uint8_t, TagSize> tag{};
    std::copy_n(sealed.end() - TagSize, TagSize, tag.begin());
    // Decrypted bytes are in plain before the tag is checked; that happens in the final step, so
    // the tag must be set first and plain is returned only when this whole chain succeeds.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, sealKey.data(),
                           sealed.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &length, sealed.data() + NonceSize,
                          static_cast<int>(plainSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &length) != 1) {
        throw std::runtime_error("Sealed data was damaged or sealed under another secret");
    }
    return plain;
}

StorageSecret::Digest StorageSecret::DigestCode(std::span<const std::uint8_t> owner,
                                                std::string_view code) const {
    // The owner's bytes come first, so one code handed to two owners gives two different digests.
    // A stored digest matches only while this order stays the same.
    std::vector<std::uint8_t> message(owner.begin(), owner.end());
    message.insert(message.end(), code.begin(), code.end());
    return Hmac(codeKey, message);
}

}  // namespace Orbvale::Service::Keys
