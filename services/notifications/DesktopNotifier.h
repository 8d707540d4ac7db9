#pragma once
// Shows a notification on the desktop through the session's notification daemon, using
// the system's libnotify loaded at run time (so the game neither builds nor fails without
// it). A desktop without libnotify, or a session without a notification daemon, is no error:
// the first failure is logged once (info or warning) and later ones are quiet; the game
// shows its own toast either way.
//
//   DesktopNotifier desktop("libnotify.so.4");
//   desktop.show("Your daily reward is ready!", "Come back and collect 60 free gold.");
//
// No action is attached to a notification (that would need a GLib main loop); the caller
// writes in the body how to open the game. Nothing here starts a process.

#include <string>

class DesktopNotifier {
public:
    /// The library of the desktop's notifications on Debian.
    static constexpr const char* kLibnotify = "libnotify.so.4";
    /// The application name the daemon shows.
    static constexpr const char* kAppName = "Gatehold";

    /// `library` empty: never shows anything (and logs nothing).
    explicit DesktopNotifier(std::string library = kLibnotify);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// Shows `summary` with `body`; false when there is no desktop notification service (the
    /// library is missing or the daemon refused it). The library is loaded on the first call.
    bool show(const std::string& summary, const std::string& body);

    /// Lines logged about a missing library or daemon so far (at most one), for tests.
    int FailuresLogged() const { return failuresLogged_; }

private:
    struct Api;
    /// Loads the library and initialises it, once; false when it cannot be used.
    bool open();
    /// Logs `line` at info (`warning` false) or warning level, the first time only.
    void reportOnce(const std::string& line, bool warning);

    std::string library_;
    void* handle_ = nullptr;
    Api* api_ = nullptr;
    bool tried_ = false;
    bool usable_ = false;
    int failuresLogged_ = 0;
};
