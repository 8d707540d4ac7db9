#pragma once
// The local share sheet's overlay: a thumbnail of the kept picture ("Panel/Frame/Picture", a
// FilePicture; when it cannot be drawn, the framed note "Panel/Frame/Note" instead), where the
// file went ("Panel/Saved"), the subject and the message ("Panel/Message"), whether they are
// on the clipboard ("Panel/Clipboard"), and a close button.
//
// Template (content/templates/services/Share.json): a root with a Canvas, this component,
// "Shade", "Panel" with "Title", "Frame" (children "Picture", "Note"), "Saved", "Message",
// "Clipboard" and "Close".

#include "services/social/ShareSheet.h"
#include "services/social/SocialOverlay.h"

class ShareScreen : public SocialOverlay {
public:
    /// Fills the overlay for `request`; `onClipboard` tells whether its subject and text were
    /// put on the clipboard.
    void Show(const ShareRequest& request, bool onClipboard);
    /// What "Panel/Saved" says, for tests.
    std::string SavedText() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { SocialOverlay::reflect(t); }
};
