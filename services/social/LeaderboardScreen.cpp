/*
 * Fills the leaderboard from the rows it is given, in their order, without sorting or filtering
 * them. Show sets the title, total and empty note first, then replaces the old row objects with
 * new ones from the template. The fixed texts and the total therefore appear even when the row
 * container is missing or a row cannot be made.
 */
#include "services/social/LeaderboardScreen.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/ServiceTexts.h"

namespace {

constexpr const char* kRows = "Panel/Rows";

void setRowText(engine::GameObject& row, const char* child, const std::string& text) {
    if (engine::GameObject* o = row.find(child))
        if (auto* t = o->get<engine::Text>())
            t->setText(text);
}

} // namespace

long LeaderboardScreen::Total(const std::vector<LeaderboardRow>& rows) {
    long total = 0;
    for (const LeaderboardRow& r : rows)
        total += r.score;
    return total;
}

void LeaderboardScreen::Show(const std::vector<LeaderboardRow>& rows) {
    setText("Panel/Title", ServiceTexts::Get("social.leaderboard.title"));
    setText("Panel/Total/Label", ServiceTexts::Get("social.leaderboard.total"));
    setText("Panel/Total/Score", std::to_string(Total(rows)));
    setText("Panel/Empty", ServiceTexts::Get("social.leaderboard.empty"));
    // Set on every call, so the note disappears again once a later Show brings rows.
    if (engine::GameObject* empty = part("Panel/Empty"))
        empty->setActive(rows.empty());
    engine::GameObject* list = part(kRows);
    if (!list)
        return;
    for (const auto& child : list->children())
        child->destroy();
    engine::Engine& e = engine::Engine::current();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = nullptr;
        try {
            row = e.scene().instantiate(e.templates().get(kRowTemplate), list);
        } catch (const std::exception& ex) {
            spdlog::error("{}: cannot make a row from '{}': {}", describe(), kRowTemplate,
                          ex.what());
            // Rows already made stay, while the total above still counts all the scores.
            return;
        }
        // Levels are 0-based in the data, so level 0 becomes "Level1" here and is shown as 1.
        row->name = "Level" + std::to_string(rows[i].level + 1);
        // Fills a column downwards before starting the next: the integer division gives the
        // column, the remainder the place in it. Index 9 gives column 1, place 1, so x = 336 and y
        // = 42.
        if (auto* rect = row->get<engine::UiRect>())
            rect->position = {float(int(i) / kRowsPerColumn) * kColumnPitch,
                              float(int(i) % kRowsPerColumn) * kRowPitch};
        setRowText(*row, "Level",
                   ServiceTexts::Format("social.leaderboard.level", "level",
                                        std::to_string(rows[i].level + 1)));
        setRowText(*row, "Score", std::to_string(rows[i].score));
    }
}
