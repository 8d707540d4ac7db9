/*
 * Fills the share overlay from a request in one pass and shows either the thumbnail or the note in
 * its place. Texts go through the base class, which logs template parts that are missing, so an
 * incomplete template still shows the rest.
 */
#include "services/social/ShareScreen.h"

#include "engine/ui/Text.h"
#include "services/ServiceTexts.h"
#include "services/social/FilePicture.h"

void ShareScreen::Show(const ShareRequest& request, bool onClipboard) {
    setText("Panel/Title", ServiceTexts::Get("social.share.title"));
    setText("Panel/Message", request.subject + "\n" + request.text);
    setText("Panel/Clipboard",
            ServiceTexts::Get(onClipboard ? "social.share.copied" : "social.share.not_copied"));
    setText("Panel/Saved",
            request.image.empty()
                ? ServiceTexts::Get("social.share.no_picture")
                : ServiceTexts::Format("social.share.saved", "file", request.image.string()));
    // Becomes true only if the picture object has a FilePicture, the request names a file and that
    // file loads; any other case leaves the note visible.
    bool drawn = false;
    if (engine::GameObject* picture = part("Panel/Frame/Picture"))
        if (auto* file = picture->get<FilePicture>()) {
            file->SetFile(request.image);
            drawn = !request.image.empty() && file->load();
            picture->setActive(drawn);
        }
    setText("Panel/Frame/Note", ServiceTexts::Get("social.share.no_thumbnail"));
    if (engine::GameObject* note = part("Panel/Frame/Note"))
        note->setActive(!drawn);
}

// Uses find() rather than part(), so a missing object gives an empty string without an error in
// the log.
std::string ShareScreen::SavedText() const {
    engine::GameObject* saved = gameObject().find("Panel/Saved");
    auto* t = saved ? saved->get<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}
