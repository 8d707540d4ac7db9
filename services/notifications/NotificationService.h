#pragma once
// The local-notification service: reminders the game schedules for a local date and time,
// shown by the device when they fall due even while the game is closed. The game reaches it
// through NotificationService::current(); the desktop build makes a LocalNotificationService
// (services/notifications/LocalNotificationService.h), a store build installs its
// platform's service once at start-up instead:
//
//   NotificationService::install(std::make_unique<StoreNotificationService>());
//
//   NotificationService& notes = NotificationService::current();
//   notes.registerChannel(channel);                     // once per run, before sending
//   int id = notes.send(reminder, "reward_id");
//   if (notes.status(id) == NotificationStatus::delivered) notes.cancel(id);
//   if (notes.openedBy()) ...                            // the game was opened by a tap on one
//
// Every operation may throw (std::exception) when the platform's service fails; callers
// guard their calls, log the failure and go on.

#include "engine/core/LocalClock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// How strongly the device interrupts for a channel's notifications.
enum class NotificationImportance {
    None = 0,    ///< never shown
    Low = 2,     ///< shown quietly, no sound
    Default = 3, ///< shown with the device's usual sound
    High = 4,    ///< shown at once over what is on screen
};

/// How much of a notification the locked screen shows.
enum class LockScreenVisibility {
    Secret = -1, ///< nothing
    Private = 0, ///< that there is one, not its text
    Public = 1,  ///< all of it
};

/// Where a scheduled notification stands.
enum class NotificationStatus {
    Unknown = 0,   ///< no notification has this identifier (never sent, or cancelled)
    Scheduled = 1, ///< waiting for its fire time
    Delivered = 2, ///< its fire time came and it was shown
};

/// A channel groups notifications of one kind; the player can silence each channel.
struct NotificationChannel {
    std::string id;          ///< the identifier notifications are sent on ("reward_id")
    std::string name;        ///< shown in the device's notification settings
    std::string description; ///< shown below the name there
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;          ///< may sound while the device is in do-not-disturb
    bool canShowBadge = false;          ///< marks the game's icon while one is unread
    bool enableLights = false;          ///< blinks the device's light
    bool enableVibration = false;       ///< vibrates the device
    std::vector<long> vibrationPattern; ///< off/on times in milliseconds; empty: none
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

/// One notification: what it shows and when.
struct Notification {
    std::string title;     ///< first line, already localised
    std::string text;      ///< body, already localised
    std::string smallIcon; ///< icon resource name of the status bar ("icon_s"); empty: none
    std::string largeIcon; ///< icon resource name beside the text ("icon_l"); empty: none
    engine::LocalDateTime fireTime;     ///< local date and time it falls due
    bool shouldAutoCancel = false;      ///< a tap on it removes it from the list
    double repeatIntervalSeconds = 0.0; ///< after firing, fires again this much later; 0: once
    std::string group;                  ///< notifications of one group are stacked; empty: none
};

/// The notification by which the game was opened.
struct OpenedNotification {
    int id = 0;
    std::string channel; ///< empty when the service no longer knew the notification
    /// Its content; empty when the service no longer knew the notification (only its
    /// identifier came with the opening).
    std::optional<Notification> notification;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;

    /// Creates `channel`, or replaces the channel with its id.
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    /// Schedules `notification` on the registered channel `channelId`; returns its
    /// identifier (unique among this service's notifications, above 0).
    virtual int send(const Notification& notification, const std::string& channelId) = 0;
    virtual NotificationStatus status(int id) = 0;
    /// Removes the notification: unscheduled when waiting, taken off the list when shown.
    /// An unknown identifier does nothing.
    virtual void cancel(int id) = 0;
    /// The notification by which the game was opened in this run, if any; the same answer
    /// for the whole run.
    virtual std::optional<OpenedNotification> openedBy() = 0;
    /// Runs every frame with the local time: delivers what fell due. Cheap when nothing did.
    virtual void poll(const engine::LocalDateTime& now) = 0;

    /// The service in use; the first call without an installed one makes the local one.
    static NotificationService& current();
    /// Replaces the service in use (a store build's, or a test's); nullptr forgets it, so
    /// the next current() makes the local one again.
    static void install(std::unique_ptr<NotificationService> service);

protected:
    NotificationService() = default;
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;
};
