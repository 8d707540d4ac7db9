// What every tower template must carry for the tower code to work: a living tower (health
// above 0, or it never runs its state), a range trigger, the tap area, the range picture,
// the launch points its attack fires from, a shot when it shoots, an animator with the
// booleans its state sets, and an upgrade chain whose "up" can be offered.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/GameTypes.h"
#include "towers/DrawnCircle.h"
#include "towers/Projectile.h"
#include "towers/ProjectileExplode.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One row of expectations per template. The file name also becomes the test's name suffix, so it
// must be unique and hold only letters, digits and underscores.
struct TemplateRow {
    const char* file;
    TowerType type;
    std::vector<const char*> launchPoints; ///< none for the auras
    bool fireball;                         ///< its shot is a ProjectileExplode
    const char* next;                      ///< the upgraded tower, or none
};

/// The lines that a level allows and a test record owns.
const std::vector<int> kLines{0, 1, 3, 4, 6, 7, 8};
} // namespace

class TowerTemplates : public ::testing::TestWithParam<TemplateRow> {
protected:
    engine::Harness h;
    // GoogleTest runs this before each row's body, so both registrations are done before of()
    // looks up a template.
    void SetUp() override {
        registerGameTypes();
        registerTowerTypes();
    }
    // Takes the bare file name of a row and adds the template folder. The result belongs to the
    // template, not to a tower placed in a level, so the test only reads it.
    static const Tower* of(const std::string& file) {
        return towerOfTemplate(engine::TemplateRef("templates/towers/" + file));
    }
};

TEST_P(TowerTemplates, CarryWhatTheTowerCodeNeeds) {
    const TemplateRow& r = GetParam();
    const Tower* t = of(r.file);
    // ASSERT ends the row where later lines would dereference a null pointer; the EXPECT checks
    // carry on, so one run reports every wrong value of a template.
    ASSERT_NE(t, nullptr) << r.file;
    const engine::GameObject& o = t->gameObject();
    EXPECT_EQ(t->towerType, r.type);
    EXPECT_GT(t->health, 0.0f) << "a tower without health counts as dead";
    EXPECT_GT(t->towerPrice, 0);
    EXPECT_GE(t->towerSellPrice, 0);
    EXPECT_LE(t->towerSellPrice, t->towerPrice) << "selling pays back no more than it cost";
    EXPECT_GT(t->shootInterval, 0.0f);
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), t->internalId), kLines.end())
        << "internalId " << t->internalId << " is a line the levels allow";

    // The range sits on the tower object itself, while the tap area and the range picture are
    // looked up by name with find().
    const auto* range = o.get<engine::CircleCollider2D>();
    ASSERT_NE(range, nullptr) << "the range";
    EXPECT_TRUE(range->isTrigger);
    EXPECT_GT(range->radius, 0.0f);
    const engine::GameObject* body = o.find("TowerCollider");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tag, "TowerCollider");
    EXPECT_NE(body->get<engine::BoxCollider2D>(), nullptr) << "the tap area";
    const engine::GameObject* circle = o.find("circleCollider");
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(circle->get<DrawnCircle>(), nullptr);
    // activeSelf reads the circle's own flag, so the check does not depend on whether its parents
    // are active.
    EXPECT_FALSE(circle->activeSelf()) << "shown only while the tower is selected";
    EXPECT_NE(o.get<engine::Animator>(), nullptr);

    for (const char* point : r.launchPoints)
        EXPECT_NE(o.find(point), nullptr) << point;
    // An empty launch point list also marks the row as an aura: slow and poison must have no
    // projectile, and the other rows must have one.
    if (r.launchPoints.empty()) {
        EXPECT_TRUE(t->projectile.empty()) << "an aura fires nothing";
    } else {
        ASSERT_FALSE(t->projectile.empty());
        const engine::Template& shot = t->projectile.get();
        ASSERT_NE(shot.prototype, nullptr);
        const Projectile* p = shot.prototype->get<Projectile>();
        ASSERT_NE(p, nullptr);
        EXPECT_GT(p->attackStrength, 0.0f);
        // Compared both ways: lava's shot must be a ProjectileExplode, and a cannon's or arrow's
        // must not be.
        EXPECT_EQ(dynamic_cast<const ProjectileExplode*>(p) != nullptr, r.fireball);
        // The tag has to agree with the class; volleys() in the upgrade table tests finds shots by
        // these two tags.
        EXPECT_EQ(shot.prototype->tag, r.fireball ? "ProjectileExplode" : "Projectile");
    }

    if (!r.next) {
        EXPECT_TRUE(t->upgradedTower.empty()) << "the last level has no upgrade";
        return;
    }
    // Loading the linked template proves that it holds a tower; the path check then catches a link
    // to the wrong one, such as cannon_1 leading straight to cannon_3.
    const Tower* next = towerOfTemplate(t->upgradedTower);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(t->upgradedTower.path(), std::string("templates/towers/") + r.next);
    EXPECT_GT(next->towerPrice, 0);
}

// The rows spell out whole chains: cannon_1 names cannon_2, which names cannon_3, whose null next
// ends it. A new tower template is checked only once it has a row here.
INSTANTIATE_TEST_SUITE_P(
    Towers, TowerTemplates,
    ::testing::Values(
        TemplateRow{"cannon_1", TowerType::CANNON_TOWER, {"bulletSpawn"}, false, "cannon_2"},
        TemplateRow{"cannon_2", TowerType::CANNON_TOWER_2, {"bulletSpawn"}, false, "cannon_3"},
        TemplateRow{"cannon_3",
                    TowerType::CANNON_TOWER_3,
                    {"bulletSpawn", "bulletSpawn2", "bulletSpawn3"},
                    false,
                    nullptr},
        TemplateRow{"arrow_1", TowerType::ARROW_TOWER, {"bulletSpawn"}, false, "arrow_2"},
        TemplateRow{
            "arrow_2", TowerType::ARROW_TOWER_2, {"bulletSpawn", "bulletSpawn2"}, false, "arrow_3"},
        TemplateRow{"arrow_3",
                    TowerType::ARROW_TOWER_3,
                    {"bulletSpawn", "bulletSpawn2", "bulletSpawn3"},
                    false,
                    nullptr},
        TemplateRow{"lava", TowerType::LAVA_TOWER, {"bulletSpawn"}, true, nullptr},
        TemplateRow{"slow", TowerType::SLOW_TOWER, {}, false, nullptr},
        TemplateRow{"poison", TowerType::POISON_TOWER, {}, false, nullptr}),
    [](const auto& info) { return std::string(info.param.file); });
