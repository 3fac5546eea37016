#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// The device's unique identifier: 32 lowercase hexadecimal digits, the same in every process.
//
// Derived from the machine id (`machineIdFile`, normally /etc/machine-id) when that holds a valid
// one. The machine id itself is meant to stay private to the system, and the game stores its
// identifier in the clear (as part of a store key), so the identifier is a keyed hash of the
// machine id for this application rather than the id itself.
//
// Without a machine id, a random identifier is generated once and kept in the data folder.
// Throws std::runtime_error when that file can be neither read nor written: an identifier that
// changed between runs would make every record stored under it unreadable.
std::string LoadDeviceIdentifier(const std::filesystem::path& machineIdFile,
                                 const std::filesystem::path& dataFolder);

}  // namespace Engine
