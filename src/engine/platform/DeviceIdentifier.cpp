#include "engine/platform/DeviceIdentifier.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace Engine {
namespace {

constexpr std::size_t IdentifierDigits = 32;
constexpr const char* IdentifierFileName = "device-id";

// This application's fixed id, hashed under the machine id as key; changing it changes every
// device's identifier and so makes stored records unreadable.
constexpr std::array<unsigned char, 16> ApplicationId{
    0x6f, 0x72, 0x62, 0x76, 0x1c, 0x5e, 0x4a, 0x93, 0xb2, 0x07, 0xd8, 0x41, 0xe3, 0x2a, 0x9c, 0x55};

bool IsIdentifier(const std::string& text) {
    return text.size() == IdentifierDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

std::string ToHex(const unsigned char* bytes, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += Digits[bytes[i] >> 4];
        hex += Digits[bytes[i] & 0x0f];
    }
    return hex;
}

// The file's first line without surrounding white space, or nothing when it cannot be read.
std::optional<std::string> ReadFirstWord(const std::filesystem::path& file) {
    std::ifstream stream{file};
    if (!stream) return std::nullopt;
    std::string word;
    stream >> word;
    return word;
}

std::string ApplicationSpecificIdentifier(const std::string& machineId) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    if (HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
             ApplicationId.data(), ApplicationId.size(), digest.data(), &digestLength) == nullptr) {
        throw std::runtime_error("Cannot hash the machine id");
    }
    return ToHex(digest.data(), IdentifierDigits / 2);
}

std::string RandomIdentifier() {
    std::array<unsigned char, IdentifierDigits / 2> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("Cannot generate a random device identifier");
    }
    return ToHex(bytes.data(), bytes.size());
}

[[noreturn]] void ThrowFileError(const std::string& action, const std::filesystem::path& file,
                                 const std::string& reason) {
    throw std::runtime_error("Cannot " + action + " the device identifier file " + file.string() +
                             ": " + reason);
}

// The new name must survive a power cut too, or the next start would make a new identifier.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

// Writes the identifier next to `file` and links it into place only if no other process got there
// first, so that two games started at once still agree on one identifier. Returns the identifier
// that is in the file afterwards.
std::string StoreIdentifier(const std::filesystem::path& file, const std::string& identifier) {
    std::filesystem::path temporary = file;
    temporary += ".XXXXXX";
    std::string temporaryName = temporary.string();
    const int descriptor = mkstemp(temporaryName.data());
    if (descriptor < 0) ThrowFileError("create", temporaryName, std::strerror(errno));

    const std::string line = identifier + "\n";
    const bool written =
        write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
        fsync(descriptor) == 0;
    const int writeError = errno;
    close(descriptor);
    if (!written) {
        unlink(temporaryName.c_str());
        ThrowFileError("write", temporaryName, std::strerror(writeError));
    }

    const bool linked = link(temporaryName.c_str(), file.c_str()) == 0;
    const int linkError = errno;
    unlink(temporaryName.c_str());
    if (linked) {
        SyncFolder(file.parent_path());
        return identifier;
    }
    if (linkError != EEXIST) ThrowFileError("create", file, std::strerror(linkError));
    auto existing = ReadFirstWord(file);
    if (!existing || !IsIdentifier(*existing)) {
        ThrowFileError("read", file, "it is unreadable or holds no valid identifier");
    }
    return *existing;
}

std::string KeptRandomIdentifier(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / IdentifierFileName;
    if (auto kept = ReadFirstWord(file)) {
        if (IsIdentifier(*kept)) return *kept;
        // A damaged file cannot be repaired: whatever was encrypted under the old identifier is
        // unreadable either way, and a new identifier at least lets the game store records again.
        spdlog::error("The device identifier file {} is damaged; a new identifier replaces it",
                      file.string());
        std::filesystem::path damaged = file;
        damaged += ".damaged";
        std::error_code ignored;
        std::filesystem::rename(file, damaged, ignored);
    }
    return StoreIdentifier(file, RandomIdentifier());
}

}  // namespace

std::string LoadDeviceIdentifier(const std::filesystem::path& machineIdFile,
                                 const std::filesystem::path& dataFolder) {
    // systemd writes "uninitialized" here during the first boot, so the content is checked.
    if (auto machineId = ReadFirstWord(machineIdFile); machineId && IsIdentifier(*machineId)) {
        return ApplicationSpecificIdentifier(*machineId);
    }
    return KeptRandomIdentifier(dataFolder);
}

}  // namespace Engine
