// Every level, opened from the level map as a player opens it: nothing of a spawn cave, of a
// road and no build site lies under the bomb panel at the bottom left (Canvas/SpellItens), so
// the player sees where every wave comes from and can tap every site. The caves of levels 2,
// 9 and 14 used to sit on the panel with their roads' first stretch running under it.

#include "MainSceneRun.h"

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <sstream>

namespace {
/// The picture of every spawn cave.
constexpr const char* kCavePicture = "art/world/marker_spawn.svg";
} // namespace

class SpawnsClearOfTheBombPanel : public MainSceneRun, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainSceneRun::SetUp();
        gm()->store().testMode = true; // every level open
        ASSERT_TRUE(gm()->store().CreateJsonPlayerData());
        gm()->LeveListPage->find("Stage")->sendMessage("ReloadLevels");
    }

    /// The screen rectangle of `sprite`'s picture.
    engine::ScreenRect onScreen(engine::SpriteRenderer& sprite) {
        engine::Vec2 lo, hi;
        if (!sprite.worldBounds(lo, hi))
            return {};
        const engine::Renderer& r = h.engine().renderer();
        const engine::Vec2 a = r.worldToScreen(lo), b = r.worldToScreen(hi);
        return engine::ScreenRect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                  {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }

    /// Every shown picture below `root` matching `pick` that reaches into `panel`.
    std::string under(
        engine::GameObject& root, const engine::ScreenRect& panel,
        const std::function<bool(const engine::GameObject&, const engine::SpriteRenderer&)>& pick) {
        std::ostringstream out;
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            if (!o.activeSelf())
                return;
            if (auto* s = o.get<engine::SpriteRenderer>(); s && pick(o, *s)) {
                const engine::ScreenRect r = onScreen(*s);
                if (!r.empty() && !r.intersect(panel).empty())
                    out << " " << o.path() << " (" << r.min.x << "," << r.min.y << ")-(" << r.max.x
                        << "," << r.max.y << ");";
            }
            for (const auto& c : o.children())
                walk(*c);
        };
        walk(root);
        return out.str();
    }
};

TEST_P(SpawnsClearOfTheBombPanel, NoCaveAndNoBuildSiteLiesUnderThePanel) {
    const int levelIndex = GetParam();
    openLevelFromTheMap(levelIndex);
    engine::GameObject* panel = h.scene().find("Canvas/SpellItens");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy()) << "the bomb panel shows in a level";
    const engine::ScreenRect rect = panel->get<engine::UiRect>()->screenRect();
    ASSERT_FALSE(rect.empty());

    int caves = 0;
    const std::string cavesUnder =
        under(*level(), rect, [&](const engine::GameObject&, const engine::SpriteRenderer& s) {
            const bool cave = s.sprite == kCavePicture;
            caves += cave ? 1 : 0;
            return cave;
        });
    EXPECT_GT(caves, 0) << "the level shows its spawn caves";
    EXPECT_EQ(cavesUnder, "") << "spawn caves under the bomb panel " << rect.min.x << ","
                              << rect.min.y << " - " << rect.max.x << "," << rect.max.y;

    EXPECT_EQ(under(*level(), rect,
                    [](const engine::GameObject& o, const engine::SpriteRenderer&) {
                        return o.tag == TowerManager::kFreeSiteTag;
                    }),
              "")
        << "build sites under the bomb panel";

    // Nor does a road: the first stretch from a cave used to run under the panel's top edge.
    std::string roadsUnder;
    for (const auto& part : level()->children())
        if (part->name.rfind("Road", 0) == 0)
            roadsUnder +=
                under(*part, rect, [](const engine::GameObject&, const engine::SpriteRenderer& s) {
                    return !s.sprite.empty();
                });
    EXPECT_EQ(roadsUnder, "") << "road pictures under the bomb panel";

    // Every road's spawn point stands clear of the panel too: an enemy that appears there is
    // seen at once.
    for (engine::GameObject* spawn : h.scene().findTagged("Respawn")) {
        if (!spawn->activeInHierarchy())
            continue;
        const engine::Vec2 s = h.engine().renderer().worldToScreen(at(spawn));
        EXPECT_FALSE(rect.contains(s)) << spawn->path() << " under the bomb panel";
    }
    if (levelIndex == 1 || levelIndex == 8 || levelIndex == 13)
        shot("spawns_clear_of_the_bomb_panel_level" + std::to_string(levelIndex));
}

INSTANTIATE_TEST_SUITE_P(Levels, SpawnsClearOfTheBombPanel, ::testing::Range(0, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
