#pragma once
// The daily reward's reminder: after a claim, a local notification at the end of the day
// tells the player that the next reward is ready. One per scene, reached through Singleton:
// NotificationManager::Instance().
//
// When the scene starts it registers the reminder channel "reward_id" with the notification
// service (NotificationService::current()) and, when the reminder stored under
// "rewardNotificationIdentifier" was delivered meanwhile, cancels it (it leaves the list)
// and forgets the identifier. Every frame it lets the service deliver what fell due.
//
//   NotificationManager::Instance()->createRewardNotification(now.endOfDay());
//
// A failing notification service is logged as an error; the game goes on.

#include "engine/core/LocalClock.h"
#include "engine/core/TypeRegistry.h"
#include "game/singleton/Singleton.h"
#include "services/notifications/NotificationService.h"

class NotificationManager : public Singleton<NotificationManager> {
public:
    /// The reminder channel.
    static constexpr const char* kRewardChannelId = "reward_id";
    static constexpr const char* kRewardChannelName = "Reward Channel";
    static constexpr const char* kRewardChannelDescription = "Reward Channel Notifications";
    /// The reminder's icons (resource names of the platform's notification icons).
    static constexpr const char* kSmallIcon = "icon_s";
    static constexpr const char* kLargeIcon = "icon_l";
    /// Stored settings key of the scheduled reminder's identifier (int).
    static constexpr const char* kRewardNotificationKey = "rewardNotificationIdentifier";

    /// The reminder channel, filled when the scene starts.
    NotificationChannel androidNotificationChannel;
    const NotificationChannel& QuorAndroidNotificationChannel() const {
        return androidNotificationChannel;
    }

    /// Schedules the reminder for the local date and time `dateExpired` on "reward_id" and
    /// stores its identifier (written with the settings' next flush).
    void createRewardNotification(engine::LocalDateTime dateExpired);

    /// When the scene starts: fills and registers the channel, then cancels and forgets a
    /// stored reminder that was delivered.
    void Start() override;
    /// Every frame: the service delivers the reminders due at the local time now.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}

private:
    /// Logs a failure of the notification service (`what` names the operation).
    static void reportFailure(const char* what, const std::exception& e);
    bool pollFailed_ = false;
};
