#pragma once

#include <stdexcept>

namespace Orbvale::Service::Storage {

// The store could not carry out an operation (disk full, locked too long, damaged file). The
// operation's transaction has been rolled back.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orbvale::Service::Storage
