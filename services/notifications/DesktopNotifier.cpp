/*
 * Loads the notification library at run time and sends it one notification per call of show. The
 * first show runs open, which looks up the C functions, initialises the library and remembers the
 * result in usable_; later calls reuse that answer. The failures of both go through reportOnce,
 * which lets a single line through for the life of the object. The function table belongs to the
 * object and is freed with it, while the library handle is never closed.
 */
#include "services/notifications/DesktopNotifier.h"

#include <dlfcn.h>
#include <spdlog/spdlog.h>

namespace {

/// The parts of GLib's error record that the daemon's answer is read from.
struct GErrorView {
    // The library fills this record through a pointer, so the order and types of the members must
    // match GLib's GError exactly.
    unsigned int domain;
    int code;
    char* message;
};

using NotifyInit = int (*)(const char*);
using NotifyUninit = void (*)();
using NotifyNew = void* (*)(const char*, const char*, const char*);
using NotifyShow = int (*)(void*, GErrorView**);
using ObjectUnref = void (*)(void*);
using ErrorFree = void (*)(GErrorView*);

template <class F> F symbol(void* handle, const char* name) {
    // dlsym also searches the libraries that the handle depends on, which is how the g_ functions
    // are found through libnotify. A name that is not found gives null, so open checks the
    // required ones.
    return reinterpret_cast<F>(::dlsym(handle, name));
}

} // namespace

struct DesktopNotifier::Api {
    NotifyInit init = nullptr;
    NotifyUninit uninit = nullptr;
    NotifyNew create = nullptr;
    NotifyShow show = nullptr;
    ObjectUnref unref = nullptr;
    ErrorFree freeError = nullptr;
};

DesktopNotifier::DesktopNotifier(std::string library) : library_(std::move(library)) {}

DesktopNotifier::~DesktopNotifier() {
    // usable_ must be tested first: api_ is still null if show was never called or the library did
    // not load.
    if (usable_ && api_->uninit)
        api_->uninit();
    delete api_;
    // The library stays loaded: GLib does not support being unloaded from a process.
}

void DesktopNotifier::reportOnce(const std::string& line, bool warning) {
    // One counter covers every kind of failure, so after a first refusal by the daemon a different
    // failure is not logged either.
    if (failuresLogged_ > 0)
        return;
    ++failuresLogged_;
    if (warning)
        spdlog::warn("{}", line);
    else
        spdlog::info("{}", line);
}

bool DesktopNotifier::open() {
    if (tried_)
        return usable_;
    // Set before the first return, so a failed attempt is not repeated on each notification;
    // usable_ then stays false.
    tried_ = true;
    if (library_.empty())
        return false;
    handle_ = ::dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror describes the latest failure and may return null, so it is read at once and
        // checked before use.
        const char* why = ::dlerror();
        reportOnce("Notifications: no desktop notifications, the library '" + library_ +
                       "' cannot be loaded (" + (why ? why : "unknown reason") +
                       "); reminders show in the game only. Install the package libnotify4 "
                       "to see them on the desktop.",
                   false);
        return false;
    }
    api_ = new Api;
    api_->init = symbol<NotifyInit>(handle_, "notify_init");
    api_->uninit = symbol<NotifyUninit>(handle_, "notify_uninit");
    api_->create = symbol<NotifyNew>(handle_, "notify_notification_new");
    api_->show = symbol<NotifyShow>(handle_, "notify_notification_show");
    api_->unref = symbol<ObjectUnref>(handle_, "g_object_unref");
    api_->freeError = symbol<ErrorFree>(handle_, "g_error_free");
    // notify_uninit and g_error_free are not required here; the places that call them test for
    // null.
    if (!api_->init || !api_->create || !api_->show || !api_->unref) {
        reportOnce("Notifications: no desktop notifications, the library '" + library_ +
                       "' lacks notify_init, notify_notification_new, "
                       "notify_notification_show or g_object_unref; reminders show in the "
                       "game only. Install a libnotify4 that provides them.",
                   true);
        return false;
    }
    // libnotify must be initialised before a notification is created, so usable_ is set only after
    // this succeeds.
    if (!api_->init(kAppName)) {
        reportOnce("Notifications: no desktop notifications, '" + library_ +
                       "' could not be initialised; reminders show in the game only.",
                   true);
        return false;
    }
    usable_ = true;
    return true;
}

bool DesktopNotifier::show(const std::string& summary, const std::string& body) {
    if (!open())
        return false;
    void* note = api_->create(summary.c_str(), body.c_str(), nullptr);
    if (!note) {
        reportOnce("Notifications: the desktop's libnotify made no notification for '" + summary +
                       "'; reminders show in the game only.",
                   true);
        return false;
    }
    GErrorView* error = nullptr;
    // A refusal does not clear usable_, so the next call tries again and can reach a daemon that
    // was started in the meantime.
    const bool shown = api_->show(note, &error) != 0;
    if (!shown) {
        // The message is copied here because it belongs to `error`, which is freed below.
        const std::string why = error && error->message ? error->message : "no reason given";
        reportOnce("Notifications: the desktop has no notification service to show '" + summary +
                       "' (" + why +
                       "); reminders show in the game only. Start a notification daemon in "
                       "the session to see them on the desktop.",
                   true);
    }
    if (error && api_->freeError)
        api_->freeError(error);
    // The notification came with a reference that this method owns; it is released whether or not
    // it was shown.
    api_->unref(note);
    return shown;
}
