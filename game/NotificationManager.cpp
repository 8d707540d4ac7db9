/*
 * Hands the daily-reward reminder to the notification service and keeps its identifier in the
 * stored settings, so that a later scene start can find it again. createRewardNotification stores
 * the identifier, Update lets the service deliver, and Start clears a delivered reminder away.
 * Standard exceptions around the service calls end in reportFailure, so they do not reach the
 * engine's frame loop.
 */
#include "game/NotificationManager.h"

#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"
#include "screens/I18n.h"

#include <spdlog/spdlog.h>

void NotificationManager::reportFailure(const char* what, const std::exception& e) {
    spdlog::error("NotificationManager: {} failed in the notification service: {}", what, e.what());
}

void NotificationManager::Start() {
    androidNotificationChannel = NotificationChannel{};
    androidNotificationChannel.id = kRewardChannelId;
    androidNotificationChannel.name = kRewardChannelName;
    androidNotificationChannel.description = kRewardChannelDescription;
    androidNotificationChannel.importance = NotificationImportance::Default;
    androidNotificationChannel.canBypassDnd = false;
    androidNotificationChannel.canShowBadge = true;
    androidNotificationChannel.enableLights = false;
    androidNotificationChannel.enableVibration = false;
    androidNotificationChannel.vibrationPattern.clear();
    androidNotificationChannel.lockScreenVisibility = LockScreenVisibility::Private;

    NotificationService* service = nullptr;
    try {
        service = &NotificationService::current();
        service->registerChannel(androidNotificationChannel);
    } catch (const std::exception& e) {
        reportFailure("registering the channel \"reward_id\"", e);
    }

    engine::Settings& settings = engine::Engine::current().settings();
    // The pointer is null only when current() itself threw. If just registering the channel
    // failed, the clean-up below still runs.
    if (!service || !settings.has(kRewardNotificationKey))
        return;
    const int id = settings.getInt(kRewardNotificationKey);
    try {
        // A reminder that is not delivered yet keeps its identifier, so a later start can check it
        // again.
        if (service->status(id) != NotificationStatus::Delivered)
            return;
        // Cancelling comes before forgetting: when it throws, the identifier stays stored and the
        // next start tries again.
        service->cancel(id);
    } catch (const std::exception& e) {
        reportFailure("removing the delivered daily-reward reminder", e);
        return;
    }
    settings.remove(kRewardNotificationKey);
    settings.flush();
}

void NotificationManager::Update() {
    try {
        NotificationService::current().poll(engine::LocalClock::now());
        // One successful poll ends the run of failures, so the next failure is logged again.
        pollFailed_ = false;
    } catch (const std::exception& e) {
        if (!pollFailed_) // once per run of failures, not every frame
            reportFailure("delivering due reminders", e);
        pollFailed_ = true;
    }
}

void NotificationManager::createRewardNotification(engine::LocalDateTime dateExpired) {
    Notification reminder;
    reminder.title = I18n::Get("notification.title");
    reminder.text = I18n::Get("notification.message");
    reminder.smallIcon = kSmallIcon;
    reminder.largeIcon = kLargeIcon;
    reminder.fireTime = dateExpired;
    try {
        // The identifier is stored only once send() has returned; if it throws, the setting keeps
        // its previous value.
        const int id = NotificationService::current().send(reminder, kRewardChannelId);
        engine::Engine::current().settings().setInt(kRewardNotificationKey, id);
    } catch (const std::exception& e) {
        reportFailure("scheduling the daily-reward reminder", e);
    }
}
