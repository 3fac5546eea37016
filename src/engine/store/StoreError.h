#pragma once

#include <stdexcept>

namespace Engine {

// A store file that cannot be opened, read or written (bad path, damaged file, full disk).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
