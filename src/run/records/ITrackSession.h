#pragma once

#include <cstdint>

namespace Com::Quarnel::SharedData {

class SharedTrackSession;
class SharedTrackSessionData;

// A recorded run in any of its three forms; each converts to the other two.
class ITrackSession {
public:
    virtual ~ITrackSession() = default;

    virtual std::int32_t FrameCount() const = 0;
    virtual SharedTrackSession GetSharedTrackSession() const = 0;
    virtual SharedTrackSessionData GetSharedTrackSessionData() const = 0;

protected:
    ITrackSession() = default;
    ITrackSession(const ITrackSession&) = default;
    ITrackSession& operator=(const ITrackSession&) = default;
};

}  // namespace Com::Quarnel::SharedData
