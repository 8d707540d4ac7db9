/*
 * Keeps the run's advertising service in a function-local static and builds the house service from
 * the content's settings when none is installed.
 */
#include "services/ads/AdService.h"

#include "services/ads/HouseAdService.h"

namespace {

std::unique_ptr<AdService>& installed() {
    static std::unique_ptr<AdService> service;
    return service;
}

} // namespace

AdService& AdService::current() {
    if (!installed())
        installed() = std::make_unique<HouseAdService>(HouseAdSettings::FromContent());
    return *installed();
}

void AdService::install(std::unique_ptr<AdService> service) {
    installed() = std::move(service);
}
