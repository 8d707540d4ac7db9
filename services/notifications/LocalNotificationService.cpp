/*
 * Keeps channels and notifications in memory, mirrors them to a JSON file in the engine's settings
 * folder, and shows those that fall due as a toast and on the desktop. The operations call bind
 * first, which reloads everything when the engine or its folder has changed and works out which
 * notification opened the game. Changes go into the maps, then into earliest_ if fire times are
 * affected, and then to disk through save. Nothing is shown until the caller passes a time to
 * poll. Without an engine there is no file, and everything lives in memory.
 */
#include "services/notifications/LocalNotificationService.h"

#include "engine/core/Engine.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/Settings.h"
#include "services/ServiceTexts.h"
#include "services/Toast.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kJsonIndent = 2;
/// Longest path read for the executable's own name.
constexpr std::size_t kExePathMax = 4096;

// The opening by a notification, set from the command line for the whole run. Each
// SetOpenedBy bumps the generation, so a service made earlier takes it up on its next call.
std::optional<int>& openedById() {
    // Created on the first call, so it is ready whatever the order in which other static objects
    // are set up.
    static std::optional<int> id;
    return id;
}
long& openedGeneration() {
    static long generation = 0;
    return generation;
}

// ---- Names of the enumerations in the file ---------------------------------------------------

template <class E> struct Names;
// These texts are part of the file format: nameOf writes them and enumFrom reads them back.
// Renaming one makes load refuse files that already contain it.
template <> struct Names<NotificationImportance> {
    static constexpr std::pair<NotificationImportance, const char*> values[] = {
        {NotificationImportance::None, "none"},
        {NotificationImportance::Low, "low"},
        {NotificationImportance::Default, "default"},
        {NotificationImportance::High, "high"}};
};
template <> struct Names<LockScreenVisibility> {
    static constexpr std::pair<LockScreenVisibility, const char*> values[] = {
        {LockScreenVisibility::Secret, "secret"},
        {LockScreenVisibility::Private, "private"},
        {LockScreenVisibility::Public, "public"}};
};
template <> struct Names<NotificationStatus> {
    static constexpr std::pair<NotificationStatus, const char*> values[] = {
        {NotificationStatus::Scheduled, "scheduled"}, {NotificationStatus::Delivered, "delivered"}};
};

// A value without a row in its table is written as its number, which enumFrom refuses on the next
// load, so each value that is stored needs a row.
template <class E> std::string nameOf(E value) {
    for (const auto& [v, name] : Names<E>::values)
        if (v == value)
            return name;
    return std::to_string(int(value));
}

/// The member `name` of `j` as a T; a missing member or another type names the member.
template <class T> T field(const json& j, const char* name) {
    // at() throws for a missing member or when `j` is not an object, and get() for a wrong type.
    // Both are json::exception, so callers have one kind of error to expect.
    try {
        return j.at(name).get<T>();
    } catch (const json::exception& e) {
        throw std::invalid_argument(std::string(name) + ": " + e.what());
    }
}

template <class E> E enumFrom(const json& j, const char* name) {
    const std::string text = field<std::string>(j, name);
    std::string allowed;
    for (const auto& [v, valueName] : Names<E>::values) {
        if (text == valueName)
            return v;
        // Builds the list for the error message as it goes, for example "secret", "private",
        // "public".
        allowed += (allowed.empty() ? "\"" : ", \"") + std::string(valueName) + "\"";
    }
    throw std::invalid_argument(std::string(name) + ": \"" + text + "\" is not one of " + allowed);
}

/// The member `name` of `doc`, which must be an array.
json arrayField(const json& doc, const char* name) {
    // Returned by value, so load can loop directly over the result.
    json a = field<json>(doc, name);
    if (!a.is_array())
        throw std::invalid_argument(std::string(name) + ": expected an array");
    return a;
}

// ---- Encoding ----------------------------------------------------------------------------------

json encodeChannel(const NotificationChannel& c) {
    // registerChannel compares channels through this encoding too, so a field left out here would
    // be neither saved nor noticed when it changes.
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", nameOf(c.importance)},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"vibrationPattern", c.vibrationPattern},
            {"lockScreenVisibility", nameOf(c.lockScreenVisibility)}};
}

NotificationChannel decodeChannel(const json& j) {
    // Every member is required. A new one read in the same way makes load refuse files saved
    // before it existed.
    NotificationChannel c;
    c.id = field<std::string>(j, "id");
    if (c.id.empty())
        throw std::invalid_argument("id: a channel needs an identifier");
    c.name = field<std::string>(j, "name");
    c.description = field<std::string>(j, "description");
    c.importance = enumFrom<NotificationImportance>(j, "importance");
    c.canBypassDnd = field<bool>(j, "canBypassDnd");
    c.canShowBadge = field<bool>(j, "canShowBadge");
    c.enableLights = field<bool>(j, "enableLights");
    c.enableVibration = field<bool>(j, "enableVibration");
    c.vibrationPattern = field<std::vector<long>>(j, "vibrationPattern");
    c.lockScreenVisibility = enumFrom<LockScreenVisibility>(j, "lockScreenVisibility");
    return c;
}

json encodeEntry(int id, const std::string& channel, const Notification& n,
                 NotificationStatus status) {
    // fireTime is stored as text, not as a JSON number, and load reads it back with parseTicks.
    return {{"id", id},
            {"channel", channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime.ticksText()},
            {"shouldAutoCancel", n.shouldAutoCancel},
            {"repeatIntervalSeconds", n.repeatIntervalSeconds},
            {"group", n.group},
            {"status", nameOf(status)}};
}

/// Shell-style quoting for showing a command (the command is only shown, never run).
std::string shown(const std::string& arg) {
    // An empty argument counts as not plain, since it would vanish from the command without
    // quotes. The cast is needed because isalnum is undefined for negative char values, which
    // bytes of UTF-8 text can be.
    const bool plain = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string("/._-+=:,@").find(c) != std::string::npos;
    });
    if (plain)
        return arg;
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string executablePath() {
    std::string buf(kExePathMax, '\0');
    // readlink adds no terminating zero and returns the number of bytes written, so the buffer is
    // cut to that length below. On failure the bare program name is used.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return LocalNotificationService::kProgramName;
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

} // namespace

LocalNotificationService::LocalNotificationService(Options options)
    : options_(std::move(options)) {}

LocalNotificationService::~LocalNotificationService() = default;

void LocalNotificationService::SetOpenedBy(std::optional<int> id) {
    // Raising the generation is what makes existing services look again, even when the id is the
    // same as before. An empty `id` clears the opening.
    openedById() = id;
    ++openedGeneration();
}

// ---- Following the engine ----------------------------------------------------------------------

void LocalNotificationService::bind() {
    engine::Engine* e = engine::Engine::exists() ? &engine::Engine::current() : nullptr;
    // bound_ makes the first call load even without an engine, when the other two tests may see no
    // difference. A later change of engine or folder replaces all that is in memory with what the
    // new folder's file holds.
    if (!bound_ || e != engine_ || (e && e->settings().folder() != folder_)) {
        bound_ = true;
        engine_ = e;
        folder_ = e ? e->settings().folder() : fs::path();
        file_ = e ? folder_ / kFileName : fs::path();
        load();
        // The shared generation starts at 0 and only goes up, so -1 is sure to differ and the
        // block below runs. It must follow load, because it looks the id up in entries_.
        openedGeneration_ = -1; // the opening is read from this folder's file
    }
    if (openedGeneration_ != openedGeneration()) {
        openedGeneration_ = openedGeneration();
        opened_.reset();
        if (const std::optional<int> id = openedById()) {
            OpenedNotification o;
            o.id = *id;
            // Channel and notification are copied, so cancelling the entry later does not change
            // what openedBy returns. If the entry is gone, only the id is filled in.
            if (auto it = entries_.find(*id); it != entries_.end()) {
                o.channel = it->second.channel;
                o.notification = it->second.notification;
            } else {
                spdlog::info("Notifications: the game was opened by notification {}, which "
                             "'{}' no longer holds; it opens on the level list all the same.",
                             *id, file_.string());
            }
            opened_ = o;
        }
    }
}

// Starts from an empty state and fills it only from a file that is valid throughout. A missing
// file is the normal first start and leaves the state empty; any other failure moves the file
// aside, so that the next save does not destroy it.
void LocalNotificationService::load() {
    nextId_ = 1;
    channels_.clear();
    entries_.clear();
    earliest_.reset();
    mustSetAside_ = false;
    if (file_.empty())
        return;

    std::string text, reason;
    const auto outcome = engine::AtomicFile::read(file_, text, reason);
    if (outcome == engine::AtomicFile::ReadOutcome::Missing)
        return;
    if (outcome == engine::AtomicFile::ReadOutcome::Loaded) {
        try {
            json doc;
            try {
                doc = json::parse(text);
            } catch (const json::parse_error& e) {
                throw std::invalid_argument(std::string("not valid JSON: ") + e.what());
            }
            if (!doc.is_object())
                throw std::invalid_argument("the top level is not a JSON object");
            if (field<int>(doc, "version") != kFormatVersion)
                throw std::invalid_argument("version: expected " + std::to_string(kFormatVersion));
            // Raised below to one more than the highest id found: with "nextId" 5 and ids 3 and 7
            // it ends at 8, so a new notification cannot take over an existing entry.
            int nextId = field<int>(doc, "nextId");
            // Filled in local maps first: an error halfway through leaves the members as empty as
            // they were cleared above.
            std::map<std::string, NotificationChannel> channels;
            for (const json& c : arrayField(doc, "channels")) {
                NotificationChannel channel = decodeChannel(c);
                channels[channel.id] = std::move(channel);
            }
            std::map<int, Entry> entries;
            for (const json& j : arrayField(doc, "notifications")) {
                const int id = field<int>(j, "id");
                // A repeated notification id refuses the whole file, whereas for a repeated
                // channel id the later channel replaces the earlier one.
                if (id <= 0 || entries.count(id))
                    throw std::invalid_argument("notification id " + std::to_string(id) +
                                                " is not above 0 or occurs twice");
                Entry e;
                e.channel = field<std::string>(j, "channel");
                Notification& n = e.notification;
                n.title = field<std::string>(j, "title");
                n.text = field<std::string>(j, "text");
                n.smallIcon = field<std::string>(j, "smallIcon");
                n.largeIcon = field<std::string>(j, "largeIcon");
                const auto fire =
                    engine::LocalDateTime::parseTicks(field<std::string>(j, "fireTime"));
                if (!fire)
                    throw std::invalid_argument("notification " + std::to_string(id) +
                                                ": fireTime is not a tick count");
                n.fireTime = *fire;
                n.shouldAutoCancel = field<bool>(j, "shouldAutoCancel");
                n.repeatIntervalSeconds = field<double>(j, "repeatIntervalSeconds");
                // deliverDue divides by this value and treats anything not above 0 as a single
                // firing, so only 0 or a finite positive number may pass.
                if (!std::isfinite(n.repeatIntervalSeconds) || n.repeatIntervalSeconds < 0)
                    throw std::invalid_argument("notification " + std::to_string(id) +
                                                ": repeatIntervalSeconds must be 0 or more");
                n.group = field<std::string>(j, "group");
                e.status = enumFrom<NotificationStatus>(j, "status");
                entries.emplace(id, std::move(e));
                nextId = std::max(nextId, id + 1);
            }
            if (nextId <= 0)
                throw std::invalid_argument("nextId must be above 0");
            nextId_ = nextId;
            channels_ = std::move(channels);
            entries_ = std::move(entries);
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (reason.empty()) {
            // What fell due while the game was closed was shown by then.
            if (!deliverDue(engine::LocalClock::now()).empty())
                save();
            refreshEarliest();
            return;
        }
    }

    std::string why;
    const fs::path aside = engine::AtomicFile::setAside(file_, why);
    if (!aside.empty()) {
        spdlog::error("Notifications: cannot read the reminders file '{}': {}. It was kept as "
                      "'{}'; the scheduled reminders start empty.",
                      file_.string(), reason, aside.string());
    } else {
        // Tells save that the unreadable file is still in place and must be moved before anything
        // is written.
        mustSetAside_ = true;
        spdlog::error("Notifications: cannot read the reminders file '{}': {}. It cannot be "
                      "moved aside either ({}), so it is not written over; the reminders of "
                      "this run are kept in memory only. Make the data folder '{}' writable.",
                      file_.string(), reason, why, folder_.string());
    }
}

void LocalNotificationService::save() {
    if (file_.empty())
        return;
    // Tries the move again on each save, so saving resumes in the same run once the folder becomes
    // writable.
    if (mustSetAside_) {
        std::string why;
        if (engine::AtomicFile::setAside(file_, why).empty()) {
            spdlog::error("Notifications: not saving the reminders to '{}': the unreadable "
                          "file there still cannot be moved aside ({}). Make the data folder "
                          "'{}' writable.",
                          file_.string(), why, folder_.string());
            return;
        }
        mustSetAside_ = false;
    }
    json doc = {{"version", kFormatVersion}, {"nextId", nextId_}};
    // Set to an array explicitly, so that an empty list is stored as [] and not as null, which
    // arrayField would refuse.
    json& channels = doc["channels"] = json::array();
    for (const auto& [id, c] : channels_)
        channels.push_back(encodeChannel(c));
    json& notes = doc["notifications"] = json::array();
    for (const auto& [id, e] : entries_)
        notes.push_back(encodeEntry(id, e.channel, e.notification, e.status));
    std::string text, reason;
    try {
        // dump throws on text that is not valid UTF-8. Returning before the write leaves the
        // earlier file as it was.
        text = doc.dump(kJsonIndent) + "\n";
    } catch (const json::exception& e) {
        spdlog::error("Notifications: cannot save the reminders to '{}': a title or text is "
                      "not valid UTF-8 ({}). Localised texts must be UTF-8.",
                      file_.string(), e.what());
        return;
    }
    // A failed write is logged but not passed on to the caller. The maps keep the change, and the
    // next save writes the whole state again.
    if (!engine::AtomicFile::write(file_, text, reason))
        spdlog::error("Notifications: cannot save the reminders to '{}': {}. They are kept "
                      "for this run only; make the data folder '{}' writable or pass another "
                      "one with --data-dir.",
                      file_.string(), reason, folder_.string());
}

// ---- Operations --------------------------------------------------------------------------------

void LocalNotificationService::registerChannel(const NotificationChannel& channel) {
    bind();
    if (channel.id.empty())
        throw std::invalid_argument("Notifications: a channel needs an identifier; set "
                                    "NotificationChannel::id");
    // Both sides are compared in their encoded form, which covers each field that is saved.
    if (auto it = channels_.find(channel.id);
        it != channels_.end() && encodeChannel(it->second) == encodeChannel(channel))
        return; // registered at every start: written only when it changed
    channels_[channel.id] = channel;
    save();
}

int LocalNotificationService::send(const Notification& notification, const std::string& channelId) {
    bind();
    if (!channels_.count(channelId))
        throw std::invalid_argument("Notifications: no channel '" + channelId +
                                    "' is registered; register it before sending on it");
    // nextId_ is saved with the entries, so the id of a cancelled notification is not given out
    // again after a restart.
    const int id = nextId_++;
    entries_[id] = Entry{channelId, notification, NotificationStatus::Scheduled};
    // A fire time already in the past is accepted and is delivered by the next poll that reaches
    // it.
    refreshEarliest();
    save();
    return id;
}

NotificationStatus LocalNotificationService::status(int id) {
    bind();
    auto it = entries_.find(id);
    // Unknown covers ids that were never given out, were cancelled, or belong to another folder's
    // file.
    return it == entries_.end() ? NotificationStatus::Unknown : it->second.status;
}

void LocalNotificationService::cancel(int id) {
    bind();
    // Removes scheduled and delivered entries alike. An id that is not held changes nothing and
    // causes no write. What is already on the desktop is not taken back.
    if (entries_.erase(id) == 0)
        return;
    refreshEarliest();
    save();
}

std::optional<OpenedNotification> LocalNotificationService::openedBy() {
    bind();
    return opened_;
}

const NotificationChannel* LocalNotificationService::channel(const std::string& id) {
    bind();
    auto it = channels_.find(id);
    // Points into the map, so it must not be kept across later calls: any of them may reload
    // through bind, which clears the channels.
    return it == channels_.end() ? nullptr : &it->second;
}

const Notification* LocalNotificationService::notification(int id) {
    bind();
    auto it = entries_.find(id);
    // Valid only until the entry is cancelled or a later call reloads the file.
    return it == entries_.end() ? nullptr : &it->second.notification;
}

void LocalNotificationService::poll(const engine::LocalDateTime& now) {
    bind();
    // With nothing scheduled or nothing due yet, poll ends here without a scan or a write, so it
    // can be called often.
    if (!earliest_ || now < *earliest_)
        return;
    const std::vector<int> delivered = deliverDue(now);
    refreshEarliest();
    // Saved before showing, so what has been delivered is recorded before the player sees it.
    save();
    for (int id : delivered)
        show(id);
}

// ---- Delivery ----------------------------------------------------------------------------------

std::vector<int> LocalNotificationService::deliverDue(const engine::LocalDateTime& now) {
    // Collected first and changed afterwards, because the entries are kept in order of id while
    // delivery goes in order of time.
    std::vector<std::pair<engine::LocalDateTime, int>> due;
    for (auto& [id, e] : entries_)
        if (e.status == NotificationStatus::Scheduled && e.notification.fireTime <= now)
            due.emplace_back(e.notification.fireTime, id);
    // Oldest first; entries with the same time follow in order of id.
    std::sort(due.begin(), due.end());
    std::vector<int> ids;
    for (const auto& [time, id] : due) {
        Entry& e = entries_.at(id);
        const double every = e.notification.repeatIntervalSeconds;
        if (every > 0) {
            // Fires again at the next step of its interval after now.
            const double late = now.secondsSince(e.notification.fireTime);
            // With a fire time of 10:00, a step of 3600 s and now at 12:30, late is 9000 s, or 2.5
            // steps. floor gives 2, plus 1 is 3, so the next firing is at 13:00. The missed steps
            // count as one delivery. Exactly on time, late is 0 and one step is added, so the new
            // time lies after now. The entry stays scheduled.
            e.notification.fireTime =
                e.notification.fireTime.plusSeconds(every * (std::floor(late / every) + 1));
        } else {
            e.status = NotificationStatus::Delivered;
        }
        ids.push_back(id);
    }
    return ids;
}

void LocalNotificationService::refreshEarliest() {
    // Recomputed from all entries, since the earliest one may just have been cancelled, delivered
    // or moved on. It stays empty when nothing is scheduled, which stops poll at its first test.
    earliest_.reset();
    for (const auto& [id, e] : entries_)
        if (e.status == NotificationStatus::Scheduled &&
            (!earliest_ || e.notification.fireTime < *earliest_))
            earliest_ = e.notification.fireTime;
}

std::string LocalNotificationService::desktopBody(int id, const Notification& n) const {
    std::string command = shown(executablePath());
    if (engine_ && !engine_->options().dataDir.empty()) {
        std::error_code ec;
        // Made absolute so that the command works from whichever folder the player runs it in. If
        // that fails, the path is used as it was given.
        const fs::path dir = fs::absolute(engine_->options().dataDir, ec);
        command += " --data-dir " + shown((ec ? engine_->options().dataDir : dir).string());
    }
    command += std::string(" ") + kOpenedByFlag + " " + std::to_string(id);
    // The command goes on a line of its own, below the hint, so that it can be copied whole.
    return n.text + "\n\n" + ServiceTexts::Get(kOpenHintKey) + "\n" + command;
}

void LocalNotificationService::show(int id) {
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    // A copy, so the texts below do not depend on the entry staying in the map.
    const Notification n = it->second.notification;
    Toast::Show(n.title + "\n" + n.text);
    if (!desktop_) {
        std::string library;
        // An explicit choice in the options wins, even in a headless run. Otherwise, without an
        // engine or in a headless one, the name stays empty and DesktopNotifier shows and logs
        // nothing. This is decided at the first delivery and kept for the life of the service.
        if (options_.desktopLibrary)
            library = *options_.desktopLibrary;
        else if (engine_ && !engine_->options().headless)
            library = DesktopNotifier::kLibnotify;
        desktop_ = std::make_unique<DesktopNotifier>(library);
    }
    // The result is not needed: the toast has already been shown, and DesktopNotifier logs its own
    // first failure.
    desktop_->show(n.title, desktopBody(id, n));
}
