#pragma once

#include "toolbox/rsa/RsaCommunication.h"

#include <filesystem>
#include <memory>

namespace Orbvale::Service::Keys {

// The administrator's channel: requests arrive encrypted to the service's administrator key and
// replies leave encrypted to the administrator's own public key. Each file holds one key blob,
// as raw bytes or as Base64 text.
std::unique_ptr<const Com::Quarnel::PackrelToolbox::RSA::RsaCommunication> LoadAdminChannel(
    const std::filesystem::path& serviceKeyFile, const std::filesystem::path& adminPublicKeyFile);

}  // namespace Orbvale::Service::Keys
