/*
 * Feeds unscaled frame time to the service until its pointer is cleared.
 */
#include "services/ads/HouseAdClock.h"

#include "engine/core/Time.h"
#include "services/ads/HouseAdService.h"

void HouseAdClock::Update() {
    if (service)
        service->tick(engine::Time::unscaledDeltaTime());
}
