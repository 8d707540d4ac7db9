#pragma once
// The platform's share sheet: the player picks where a message (and a picture) goes. The
// share button's routine (SocialManager::ShareAll) builds the request and hands it over:
//
//   ShareSheet::current().Share(ShareRequest{"Subject goes here", "Hello world!", png});
//
// A store build installs its native sheet at start-up; without one, current() makes the local
// sheet (LocalShareSheet), an overlay of the game's own.

#include <filesystem>
#include <memory>
#include <string>

/// One share: what the sheet offers to the app the player picks.
struct ShareRequest {
    std::string subject;         ///< the message's subject line
    std::string text;            ///< the message
    std::filesystem::path image; ///< a PNG to attach; empty: none
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    /// Shows the sheet for `request`. Runs on the main thread; failures are logged, never
    /// thrown.
    virtual void Share(const ShareRequest& request) = 0;

    /// The installed sheet; the local one when none was installed.
    static ShareSheet& current();
    /// Replaces the sheet (nullptr: the local one is made again on the next current()).
    static void install(std::unique_ptr<ShareSheet> sheet);
};
