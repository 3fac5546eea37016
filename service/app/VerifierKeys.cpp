/*
 * Finds or makes the administrator keys that a service shares with its verifiers. InFolder takes
 * an existing folder as it is, provided its three files are there; otherwise it makes two key
 * pairs, writes the files into a sibling folder and renames that into place. FilesIn fixes the
 * file names for both paths, and WriteOwnerOnly creates each file.
 */
#include "service/app/VerifierKeys.h"

#include "leaderboard/records/AdminKeyFile.h"
#include "toolbox/rsa/KeyPairs.h"

#include <fcntl.h>
#include <unistd.h>

#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Orbvale::Service::App {

namespace {

// The administrator channel's key size, as the game's own channels use.
constexpr int KeyBits = 1024;

VerifierKeys FilesIn(const std::filesystem::path& folder) {
    // Builds paths only and touches no file. The order must match the members of VerifierKeys.
    return {folder / "service-admin.key", folder / "admin.pub", folder / "verifier.keys"};
}

void WriteOwnerOnly(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    // O_EXCL refuses a file that already exists, and the mode applies from creation, so the key is
    // at no moment readable by other users.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot create " + file.string());
    }
    // A short write counts as a failure. fsync comes before the folder's rename, so key bytes are
    // flushed before the final name appears.
    const bool written =
        ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!written) throw std::runtime_error("Cannot write " + file.string());
}

void WriteOwnerOnly(const std::filesystem::path& file, const std::string& text) {
    WriteOwnerOnly(file,
                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

VerifierKeys VerifierKeys::InFolder(const std::filesystem::path& folder) {
    if (std::filesystem::is_directory(folder)) {
        VerifierKeys keys = FilesIn(folder);
        // The files come from one pair of key pairs and fit only each other, so a missing one is
        // reported and not made anew. Only presence is checked, not content.
        for (const auto& file :
             {keys.ServiceKey, keys.AdministratorPublicKey, keys.VerifierKeyFile}) {
            if (!std::filesystem::is_regular_file(file)) {
                throw std::runtime_error(file.string() + " is missing: restore it, or remove " +
                                         folder.string() + " to make new administrator keys");
            }
        }
        return keys;
    }

    // Made whole in a folder of its own and then renamed into place, so a start cut short
    // leaves either no keys or all of them.
    std::filesystem::path making = folder;
    // Appends to the last name instead of adding a level: data/admin becomes data/admin.new,
    // beside the final folder.
    making += ".new";
    // Clears what an interrupted start left behind; O_EXCL would otherwise fail on its files.
    std::filesystem::remove_all(making);
    std::filesystem::create_directories(making);
    std::filesystem::permissions(making, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    const Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA::KeyPairs pairs(KeyBits);
    const VerifierKeys made = FilesIn(making);
    // Each side gets its own private keys and the other side's public key: the service Local
    // private and Remote public, the verifiers the reverse.
    WriteOwnerOnly(made.ServiceKey, pairs.LocalPrivateKeys);
    WriteOwnerOnly(made.AdministratorPublicKey, pairs.RemotePublicKey);
    WriteOwnerOnly(
        made.VerifierKeyFile,
        Com::Quarnel::Tallyo::AdminKeyFile{pairs.RemotePrivateKeys, pairs.LocalPublicKey}.ToText());
    std::filesystem::rename(making, folder);
    // The paths in made still name the folder before the rename, so they are built again.
    return FilesIn(folder);
}

}  // namespace Orbvale::Service::App
