/*
 * Rebuilds the achievement rows from a template on every Show, joining the definitions' texts and
 * icons with the unlock state in the profile. Old rows are destroyed first, then one row per
 * definition is placed below the last. Nothing is kept between calls, so a changed profile appears
 * only after another Show.
 */
#include "services/social/AchievementsScreen.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/ServiceTexts.h"

namespace {

constexpr const char* kRows = "Panel/Rows";
/// Length of the date in the stored "YYYY-MM-DDTHH:MM:SS".
constexpr std::size_t kDateLength = 10;
/// The row's plate: bright while unlocked, greyed while locked.
constexpr const char* kRowSprite = "art/services/social/achievement_row.svg";
constexpr const char* kLockedRowSprite = "art/services/social/achievement_row_locked.svg";

// A child that is missing or has no Text is skipped silently, so a row template may leave out a
// text.
void setRowText(engine::GameObject& row, const char* child, const std::string& text) {
    if (engine::GameObject* o = row.find(child))
        if (auto* t = o->get<engine::Text>())
            t->setText(text);
}

} // namespace

void AchievementsScreen::Show(const AchievementDefinitions& definitions,
                              const LocalProfile& profile) {
    setText("Panel/Title", ServiceTexts::Get("social.achievements.title"));
    engine::GameObject* rows = part(kRows);
    if (!rows)
        return;
    for (const auto& child : rows->children())
        child->destroy();
    engine::Engine& e = engine::Engine::current();
    float top = 0.0f;
    for (const AchievementDefinition& d : definitions.list) {
        engine::GameObject* row = nullptr;
        try {
            row = e.scene().instantiate(e.templates().get(kRowTemplate), rows);
        } catch (const std::exception& ex) {
            spdlog::error("{}: cannot make a row from '{}': {}", describe(), kRowTemplate,
                          ex.what());
            // Rows made before the failure stay on the screen; the remaining definitions get none.
            return;
        }
        row->name = d.name;
        if (auto* rect = row->get<engine::UiRect>())
            rect->position.y = top;
        // Rows sit at 0, 124, 248 and so on, in the order of the definitions.
        top += kRowPitch;

        // The profile is keyed by the services' id, not by the code's name. An achievement the
        // profile has no entry for counts as locked.
        auto found = profile.achievements.find(d.id);
        const bool unlocked = found != profile.achievements.end() && found->second.unlocked();
        if (engine::GameObject* icon = row->find("Icon"))
            if (auto* image = icon->get<engine::Image>())
                image->setSprite(unlocked ? d.icon : d.lockedIcon);
        if (auto* plate = row->get<engine::Image>())
            plate->setSprite(unlocked ? kRowSprite : kLockedRowSprite);
        setRowText(*row, "Title", ServiceTexts::Get(d.title));
        setRowText(*row, "Description", ServiceTexts::Get(d.description));
        // found is dereferenced only when unlocked, which implies it is not end(). A stored
        // "2024-05-01T12:30:00" is shown as "2024-05-01".
        setRowText(*row, "Status",
                   unlocked ? ServiceTexts::Format("social.achievements.unlocked", "date",
                                                   found->second.unlockedAt.substr(0, kDateLength))
                            : ServiceTexts::Get("social.achievements.locked"));
    }
}
