#pragma once

#include <cstdint>

namespace Com::Quarnel::PackrelToolbox::Serialization {

// Implemented by a serializable class that can bring an object read from data of another
// class version up to date; called after all members have been read.
class IPackrelSerializer {
public:
    virtual ~IPackrelSerializer() = default;
    virtual void OnUpgrade(std::uint8_t oldVersion, std::uint8_t newVersion) = 0;
};

}  // namespace Com::Quarnel::PackrelToolbox::Serialization
