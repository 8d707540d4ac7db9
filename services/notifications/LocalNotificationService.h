#pragma once
// The notification service of the desktop build. Reminders are kept in the data folder of
// the running engine (engine::Engine::current().settings().folder()) as "notifications.json"
// and fall due by the local wall clock (engine::LocalClock):
//
// - while the game runs, poll(now) (every frame, from NotificationManager) delivers a
//   reminder whose time has come: it is marked delivered, shown as a toast in the game and,
//   when the desktop has one, as a desktop notification (DesktopNotifier) whose body tells
//   how to open the game on the level list: `gatehold --opened-by-notification ID`;
// - a reminder that fell due while the game was closed counts as delivered when the file is
//   read at the next start (nothing is shown then: the device would have shown it);
// - cancel removes a reminder from the file.
//
// The game was "opened by a notification" when the command line said so
// (`--opened-by-notification ID` -> SetOpenedBy(ID) before the scene loads); openedBy()
// reports it, with its content as the file held it at start, for the whole run.
//
// File layout (UTF-8 JSON), written atomically after every change (engine/settings/AtomicFile.h):
//
//   {
//     "version": 1,
//     "nextId": 3,
//     "channels": [{"id": "reward_id", "name": "Reward Channel",
//                   "description": "Reward Channel Notifications", "importance": "default",
//                   "canBypassDnd": false, "canShowBadge": true, "enableLights": false,
//                   "enableVibration": false, "vibrationPattern": [],
//                   "lockScreenVisibility": "private"}],
//     "notifications": [{"id": 2, "channel": "reward_id", "title": "...", "text": "...",
//                        "smallIcon": "icon_s", "largeIcon": "icon_l",
//                        "fireTime": "639337896000000000", "shouldAutoCancel": false,
//                        "repeatIntervalSeconds": 0, "group": "", "status": "scheduled"}]
//   }
//
// A missing file is an empty service. A file that cannot be read or does not have this
// layout is logged with its path and reason, moved aside to "notifications.json.corrupt-<n>"
// (never deleted) and the service starts empty. The stored settings are never touched.
//
// The service follows the engine: the first call after a new engine or data folder (a test
// that restarts the game) reads that folder's file again.

#include "services/notifications/DesktopNotifier.h"
#include "services/notifications/NotificationService.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

class LocalNotificationService : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr int kFormatVersion = 1;
    /// The program name the desktop notification's body names when the executable's own
    /// path cannot be read.
    static constexpr const char* kProgramName = "gatehold";
    static constexpr const char* kOpenedByFlag = "--opened-by-notification";
    /// Language key of the line before the command in a desktop notification's body.
    static constexpr const char* kOpenHintKey = "notify.desktop_open";

    struct Options {
        /// The desktop notifications' library. Unset: libnotify when the engine has a window,
        /// none in headless runs; empty: none.
        std::optional<std::string> desktopLibrary;
    };

    LocalNotificationService() : LocalNotificationService(Options{}) {}
    explicit LocalNotificationService(Options options);
    ~LocalNotificationService() override;

    void registerChannel(const NotificationChannel& channel) override;
    /// Throws std::invalid_argument when `channelId` was never registered.
    int send(const Notification& notification, const std::string& channelId) override;
    NotificationStatus status(int id) override;
    void cancel(int id) override;
    std::optional<OpenedNotification> openedBy() override;
    void poll(const engine::LocalDateTime& now) override;

    /// The identifier given on the command line with --opened-by-notification, for the whole
    /// run; nullopt: the game was not opened by a notification. Call before the scene loads.
    static void SetOpenedBy(std::optional<int> id);

    /// The file of the data folder in use (empty before the first call with an engine).
    const std::filesystem::path& file() const { return file_; }
    /// The registered channel `id`, or nullptr.
    const NotificationChannel* channel(const std::string& id);
    /// The notification `id` as the service holds it, or nullptr.
    const Notification* notification(int id);
    /// The desktop side (for tests); nullptr until the first delivery.
    const DesktopNotifier* desktop() const { return desktop_.get(); }

private:
    struct Entry {
        std::string channel;
        Notification notification;
        NotificationStatus status = NotificationStatus::Scheduled;
    };

    /// Follows the running engine: reads the file when the engine or its data folder changed,
    /// and takes up a new SetOpenedBy.
    void bind();
    /// Fills the service from file_, setting a bad file aside (bind only).
    void load();
    /// Writes the service to file_; a failure is logged and the service goes on in memory.
    void save();
    /// Marks what is due at `now` delivered; returns the entries delivered, in time order.
    std::vector<int> deliverDue(const engine::LocalDateTime& now);
    /// Shows entry `id` in the game and on the desktop.
    void show(int id);
    /// The desktop notification's body: the text, the hint and the command.
    std::string desktopBody(int id, const Notification& n) const;
    void refreshEarliest();

    Options options_;
    engine::Engine* engine_ = nullptr;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    bool bound_ = false;
    /// True while an unreadable file could not be moved aside: it is not written over.
    bool mustSetAside_ = false;
    int nextId_ = 1;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Entry> entries_;
    /// The earliest fire time of a scheduled entry: poll() compares with it only.
    std::optional<engine::LocalDateTime> earliest_;
    std::optional<OpenedNotification> opened_;
    long openedGeneration_ = -1;
    std::unique_ptr<DesktopNotifier> desktop_;
};
