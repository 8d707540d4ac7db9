// Pictures of the level field with the tower menus open, towers at work and the bomb's
// blast, for a look as a player would see them (written to the build's screenshots folder).

#include "TowerFixture.h"

namespace {
std::vector<UpgradePlayerData> allKinds() {
    return {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}};
}
} // namespace

using TowerPictures = TowerFixture;

TEST_F(TowerPictures, TheBuildMenuOpenOnASite) {
    own({{0, 0}, {3, 0}, {6, 0}, {8, 0}}); // poison not bought yet
    gm->setTotalLevelDataMoney(90);        // lava too dear
    build(4, "cannon_1");
    h.tapWorld(at(site(2)));
    h.step(2);
    shot("build_menu");
}

TEST_F(TowerPictures, TheUpgradeMenuOpenOnATower) {
    own(allKinds());
    build(2, "cannon_1");
    build(4, "arrow_1");
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.step(2);
    shot("upgrade_menu");
}

TEST_F(TowerPictures, TowersAtWorkOnAWave) {
    own(allKinds());
    gm->setTotalLevelDataMoney(2000);
    build(2, "cannon_1");
    build(3, "arrow_1");
    build(4, "lava");
    build(6, "slow");
    build(1, "poison");
    h.tapWorld(at(site(3)) + engine::Vec2{0, 0.6f});
    h.step();
    h.tapWorld(at(upButton()));
    h.tapWorld(engine::Vec2{5.8f, 3.0f});
    for (int i = 0; i < 12; ++i) {
        spawn(i % 3, 40.0f);
        h.run(0.7f);
    }
    h.run(1.5f);
    shot("towers_at_work");
}

TEST_F(TowerPictures, TheBombsBlastOnTheRoad) {
    gm->PlayerData().ListUpgradePlayerData = {{0, 0}};
    const engine::Vec2 road{-1.2f, -1.5f};
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p = road + engine::Vec2{-0.6f + 0.4f * i, 0.0f};
        hold(spawn(i % 2, 5000.0f, &p));
    }
    spells->enableSpellIBombCD();
    h.run(2.1f);
    h.tapWorld(road);
    h.step(2);
    shot("spell_menu_ready");
    h.tapWorld(at(spells->_SpellMenu->find("Bomb")));
    h.run(0.75f);
    shot("bomb_blast");
}
