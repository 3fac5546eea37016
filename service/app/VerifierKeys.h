#pragma once

#include <filesystem>

namespace Orbvale::Service::App {

// The administrator keys of a service that verifies its own runs, kept in one owner-only folder:
// the service's administrator key pair, the administrator's public key, and the key file that
// verifiers are started with (`orbvale --admin-keys`), which also serves verifiers on other
// machines. Both key pairs are operator secrets.
struct VerifierKeys {
    std::filesystem::path ServiceKey;
    std::filesystem::path AdministratorPublicKey;
    std::filesystem::path VerifierKeyFile;

    // The keys in folder, made there on first use. Throws with a message for the operator when
    // they can be neither read nor made.
    static VerifierKeys InFolder(const std::filesystem::path& folder);
};

}  // namespace Orbvale::Service::App
