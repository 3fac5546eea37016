/*
 * Holds the one advert service of the process and creates it on first use.
 */
#include "ui/AdvertService.h"

#include "ui/HouseAdvertService.h"

namespace Orbvale {

namespace {

std::unique_ptr<IAdvertService>& Installed() {
    static std::unique_ptr<IAdvertService> service;
    return service;
}

}  // namespace

IAdvertService& IAdvertService::Instance() {
    auto& service = Installed();
    if (!service) service = std::make_unique<HouseAdvertService>();
    return *service;
}

void IAdvertService::Install(std::unique_ptr<IAdvertService> service) {
    // Destroys the service held before, so references to it end here; installing null brings back
    // the house adverts.
    Installed() = std::move(service);
}

}  // namespace Orbvale
