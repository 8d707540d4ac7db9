#pragma once
// The share sheet of builds without a platform sheet: an overlay of the game's own
// (ShareScreen, made from "templates/services/Share") shows the kept picture and where it
// went, and the subject and text are put on the clipboard, so the player can paste them
// wherever they like. A clipboard that cannot be set (a headless run has none) is logged and
// the overlay says so.

#include "services/social/ShareSheet.h"

class LocalShareSheet : public ShareSheet {
public:
    static constexpr const char* kTemplate = "templates/services/Share";

    void Share(const ShareRequest& request) override;

    /// The text put on the clipboard for `request`: the subject, a line break, the text.
    static std::string ClipboardText(const ShareRequest& request);
};
