// Every build site of every level, played by taps with the test record (every level open,
// every tower line owned, plenty of gold): the build menu that a tap on the site opens, and
// the upgrade-and-sell menu of a cannon built there, show every item where a tap reaches
// it: on the screen, over no control of the top bar or the spell bar and hidden by none of
// their pictures, with its price plate in full view. Sites near the top edge used to put
// "up" under the pause button, and its price under the top bar.

#include "MainSceneRun.h"

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <sstream>

namespace {
/// The shown interface object below `o` (itself included) whose picture lies over the
/// screen point `s`, or nullptr.
const engine::GameObject* pictureOver(const engine::GameObject& o, engine::Vec2 s) {
    if (!o.activeSelf())
        return nullptr;
    const auto* rect = o.get<engine::UiRect>();
    const auto* g = o.get<engine::Image>();
    if (rect && g && g->enabled() && g->drawColor().a > 25 && rect->screenRect().contains(s))
        return &o;
    for (const auto& child : o.children())
        if (const engine::GameObject* hit = pictureOver(*child, s))
            return hit;
    return nullptr;
}

/// What keeps a player from tapping at `world`: "" when a tap there reaches the play field
/// and nothing of the interface hides the spot.
std::string coverAt(engine::Harness& h, engine::Vec2 world) {
    engine::Engine& e = h.engine();
    const engine::Vec2 s = e.renderer().worldToScreen(world);
    if (s.x < 0.0f || s.y < 0.0f || s.x > float(e.renderer().logicalWidth()) ||
        s.y > float(e.renderer().logicalHeight()))
        return "off the screen";
    if (engine::GameObject* control = e.ui().controlAt(s))
        return "under the control " + control->path();
    for (const engine::Canvas* c : h.scene().findObjectsOfType<engine::Canvas>())
        if (c->isActiveAndEnabled() && c->isRoot())
            if (const engine::GameObject* hit = pictureOver(c->gameObject(), s))
                return "hidden under " + hit->path();
    return "";
}
} // namespace

class MenusNearTheEdges : public MainSceneRun, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainSceneRun::SetUp();
        gm()->store().testMode = true;
        ASSERT_TRUE(gm()->store().CreateJsonPlayerData());
        gm()->LeveListPage->find("Stage")->sendMessage("ReloadLevels");
    }

    /// The site nearest the left or right edge of the screen, for a picture.
    engine::GameObject* nearestTheEdge(const std::vector<engine::GameObject*>& all) {
        engine::GameObject* best = nullptr;
        for (engine::GameObject* s : all)
            if (!best || std::abs(at(s).x) > std::abs(at(best).x))
                best = s;
        return best;
    }

    /// Every item of `menu` (its children with a collider, shown) a tap cannot reach, with
    /// what covers it.
    std::string coveredItems(engine::GameObject* menu) {
        std::ostringstream out;
        for (const auto& item : menu->children()) {
            if (!item->activeInHierarchy() || !item->get<engine::Collider2D>())
                continue;
            const std::string cover = coverAt(h, at(item.get()));
            if (!cover.empty())
                out << " " << item->name << " " << cover << ";";
            // Its price is read in full: the plate's middle and corners are clear too.
            engine::GameObject* plate = item->find("plate");
            auto* sprite = plate ? plate->get<engine::SpriteRenderer>() : nullptr;
            engine::Vec2 lo, hi;
            if (!sprite || !plate->activeInHierarchy() || !sprite->worldBounds(lo, hi))
                continue;
            for (const engine::Vec2 p :
                 {(lo + hi) * 0.5f, lo, hi, engine::Vec2{lo.x, hi.y}, engine::Vec2{hi.x, lo.y}}) {
                const std::string hidden = coverAt(h, p);
                if (!hidden.empty()) {
                    out << " the price of " << item->name << " " << hidden << ";";
                    break;
                }
            }
        }
        return out.str();
    }
};

TEST_P(MenusNearTheEdges, EveryItemOfBothTowerMenusCanBeTappedOnEverySite) {
    const int levelIndex = GetParam();
    openLevelFromTheMap(levelIndex);
    gm()->setTotalLevelDataMoney(10000); // "up" is offered everywhere
    const std::vector<engine::GameObject*> all = sites();
    ASSERT_FALSE(all.empty());
    int checked = 0;
    for (engine::GameObject* site : all) {
        SCOPED_TRACE(site->name);
        if (onTagged(at(site), "Path"))
            continue; // not a spot a player taps to build
        ASSERT_EQ(coverAt(h, at(site)), "") << "the site itself can be tapped";
        h.tapWorld(at(site));
        engine::GameObject* menu = towers()->listTowersOptions.get();
        ASSERT_TRUE(menu->activeInHierarchy()) << "the build menu opens";
        EXPECT_EQ(coveredItems(menu), "") << "build menu at " << at(site).x << ", " << at(site).y;

        if (site == nearestTheEdge(all))
            shot("build_menu_near_the_edge_level" + std::to_string(levelIndex));
        h.step();
        engine::GameObject* cannon = menu->find("Button_cannon_1");
        ASSERT_NE(cannon, nullptr);
        h.tapWorld(at(cannon));
        Tower* tower = towerOn(site);
        ASSERT_NE(tower, nullptr) << "a cannon stands on the site";
        ASSERT_TRUE(openTowerMenu(tower));
        ASSERT_TRUE(upOffered()) << "the test record offers \"up\"";
        engine::GameObject* upShell = towers()->listUpShellMenu.get();
        EXPECT_EQ(coveredItems(upShell), "")
            << "upgrade-and-sell menu at " << at(site).x << ", " << at(site).y;
        // The sell button keeps off the middle of the tower's own tap area, so a tap on the
        // tower never sells it by chance.
        EXPECT_FALSE(onTagged(at(sellButton()), TowerManager::kTowerBodyTag))
            << "the sell button stands beside the tower's tap area";

        const int gold = gm()->TotalLevelDataMoney();
        h.tapWorld(at(sellButton()));
        h.step();
        EXPECT_EQ(towerOn(site), nullptr) << "sold by a tap on the sell button";
        EXPECT_GT(gm()->TotalLevelDataMoney(), gold);
        ++checked;
    }
    EXPECT_GT(checked, 0);

    // The highest site, where "up" used to open under the pause button: tapped as a player
    // taps it, the tower is upgraded.
    engine::GameObject* highest = nullptr;
    for (engine::GameObject* s : all)
        if (!onTagged(at(s), "Path") && (!highest || at(s).y > at(highest).y))
            highest = s;
    ASSERT_NE(highest, nullptr);
    Tower* tower = buildOn(highest, "cannon_1");
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(openTowerMenu(tower));
    const TowerType before = tower->towerType;
    shot("menus_near_the_edges_level" + std::to_string(levelIndex));
    h.tapWorld(at(upButton()));
    Tower* upgraded = towerOn(highest);
    ASSERT_NE(upgraded, nullptr);
    EXPECT_NE(upgraded->towerType, before) << "upgraded on " << highest->name;
}

INSTANTIATE_TEST_SUITE_P(Levels, MenusNearTheEdges, ::testing::Range(0, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
