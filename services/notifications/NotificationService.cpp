/*
 * Holds the process's single notification service in a function-local static, so it is created on
 * first use.
 */
#include "services/notifications/NotificationService.h"

#include "services/notifications/LocalNotificationService.h"

namespace {

std::unique_ptr<NotificationService>& inUse() {
    static std::unique_ptr<NotificationService> service;
    return service;
}

} // namespace

NotificationService& NotificationService::current() {
    if (!inUse())
        inUse() = std::make_unique<LocalNotificationService>();
    return *inUse();
}

// The previous service is destroyed here, so references taken earlier from current() end with it.
void NotificationService::install(std::unique_ptr<NotificationService> service) {
    inUse() = std::move(service);
}
