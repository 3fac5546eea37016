#pragma once

#include <cstdint>

namespace Com::Quarnel::Tallyo::DTO {

// A record that belongs to a region (the game always uses region 0).
class IRegion {
public:
    virtual ~IRegion() = default;
    virtual std::int32_t GetRegion() const = 0;
    virtual void SetRegion(std::int32_t region) = 0;

protected:
    IRegion() = default;
    IRegion(const IRegion&) = default;
    IRegion& operator=(const IRegion&) = default;
};

}  // namespace Com::Quarnel::Tallyo::DTO
