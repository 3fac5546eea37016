/*
 * Builds the administrator's channel from two key files. Both are read into blobs first, then the
 * service's key is checked for its private half before the two are joined, and problems surface as
 * exceptions that name the file or the administrator keys.
 */
#include "service/keys/AdminChannel.h"

#include "toolbox/rsa/RsaEncryption.h"
#include "toolbox/serialization/Exceptions.h"
#include "toolbox/serialization/Serialization.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orbvale::Service::Keys {

namespace {

using Com::Quarnel::PackrelToolbox::RSA::RsaCommunication;
using Com::Quarnel::PackrelToolbox::RSA::RsaEncryption;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

// A key blob always starts with its type byte (6 public, 7 private); Base64 text never does.
std::vector<std::uint8_t> ReadBlob(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + file.string());
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    // The first byte alone decides how the content is read. An empty file has none and goes on to
    // the Base64 branch.
    if (!content.empty() && (content[0] == 0x06 || content[0] == 0x07)) {
        return {content.begin(), content.end()};
    }
    try {
        return ps::Base64Decode(content);
    } catch (const ps::FormatException&) {
        throw std::runtime_error(file.string() + " holds neither a key blob nor its Base64 text");
    }
}

}  // namespace

std::unique_ptr<const RsaCommunication> LoadAdminChannel(
    const std::filesystem::path& serviceKeyFile, const std::filesystem::path& adminPublicKeyFile) {
    const std::vector<std::uint8_t> serviceKey = ReadBlob(serviceKeyFile);
    const std::vector<std::uint8_t> adminKey = ReadBlob(adminPublicKeyFile);
    try {
        // A public key blob gets through ReadBlob just as well, but requests encrypted to the
        // service could not be decrypted with it.
        if (!RsaEncryption(serviceKey).HasPrivateKey()) {
            throw std::runtime_error(serviceKeyFile.string() + " holds no private key");
        }
        return std::make_unique<const RsaCommunication>(std::span<const std::uint8_t>(serviceKey),
                                                        std::span<const std::uint8_t>(adminKey));
    } catch (const std::runtime_error& error) {
        // Also catches the error thrown just above, so that message gets the prefix too.
        throw std::runtime_error("Administrator keys: " + std::string(error.what()));
    }
}

}  // namespace Orbvale::Service::Keys
