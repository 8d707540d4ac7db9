#pragma once
// The bomb on the level field of level 1, reached as a player reaches it: a tap on a road
// opens the spell menu there, a tap on the menu's bomb item drops the bomb once the cooldown
// gauge is full.

#include "TowerFixture.h"

#include <vector>

/// A point of road 0 (the stretch from (-3, -1.5) to (0.6, -1.5)).
inline const engine::Vec2 kRoadPoint{-1.2f, -1.5f};

class SpellFixture : public TowerFixture {
protected:
    engine::GameObject* bombItem() { return spells->_SpellMenu->find("Bomb"); }

    /// Runs the cooldown to its end.
    void coolDown() {
        spells->enableSpellIBombCD();
        h.run(2.1f);
        ASSERT_TRUE(spells->EnableBomb());
    }

    /// Taps the road at `point`, then the bomb item: the one bomb that fell, or nullptr (with
    /// a failure) when none or more than one did.
    engine::GameObject* dropBomb(engine::Vec2 point) {
        h.tapWorld(point);
        h.tapWorld(at(bombItem()));
        const std::vector<engine::GameObject*> bombs = tagged("Spell");
        EXPECT_EQ(bombs.size(), 1u) << "bombs on the field after the bomb item's tap";
        return bombs.size() == 1 ? bombs.front() : nullptr;
    }
};
