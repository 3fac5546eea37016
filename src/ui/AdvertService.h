#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Orbvale {

enum class AdvertResult : std::int32_t { Completed = 0, Skipped = 1 };

// What an advertisement service reports, on the main thread.
class IAdvertListener {
public:
    virtual ~IAdvertListener() = default;
    virtual void OnAdvertReady() = 0;
    virtual void OnAdvertStarted() = 0;
    virtual void OnAdvertFinished(AdvertResult result) = 0;
    virtual void OnAdvertFailed(const std::string& message) = 0;
};

// The platform's advertisement service, as the game uses it: initialised once with the game's
// identifier, then asked to show adverts; it answers through its one listener.
class IAdvertService {
public:
    virtual ~IAdvertService() = default;

    // The service of the process: the house adverts unless another one was installed.
    static IAdvertService& Instance();
    // Replaces the service of the process (a platform's own, or a test's).
    static void Install(std::unique_ptr<IAdvertService> service);

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    // Reports started, then finished or failed; failed at once when the service cannot show one.
    virtual void Show() = 0;
    // Null stops the reports.
    virtual void SetListener(IAdvertListener* listener) = 0;
    virtual IAdvertListener* GetListener() const = 0;
};

}  // namespace Orbvale
