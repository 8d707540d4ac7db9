#pragma once
// The bomb dropped by the spell menu. It is a Tower (so an Enemy and a Character) whose own
// behaviour replaces all of a tower's: it only gathers the enemies entering its blast
// circle (its CircleCollider2D trigger, layer "Spell") and, at the blast, hurts each of them
// once by `attackStrength`, plays the thunder clip and is removed. Nothing in the code
// calls the blast: the bomb's animation calls Execute once the fuse has burnt.
//
// Every upgrade record with Id 0 (the bomb's shop line) adds 10 % strength; from level 1
// it also widens the circle by 10 %.

#include "towers/Tower.h"

#include <vector>

class SpellBombAction : public Tower {
public:
    /// Strength and radius bonus of the bomb's upgrade line, percent.
    static constexpr float kUpgradeBonusPercent = 10.0f;
    /// Id of the bomb's upgrade record.
    static constexpr int kBombUpgradeId = 0;

    std::vector<engine::Handle<Enemy>> enemiesInRange; ///< enemies inside the blast circle
    float attackStrength = 1000.0f;                    ///< damage of the blast to each

    /// The blast radius a bomb whose template circle has `templateRadius` gets from the
    /// upgrade records of the save (10 % wider for each bomb record of level 1 or more);
    /// `templateRadius` itself without a GameManager. World units.
    static float upgradedRadius(float templateRadius);

    /// When created: the upgrade bonuses.
    void Awake() override;
    /// Nothing: a bomb waits for its blast.
    void Update() override {}
    /// An entering collider's Enemy is listed once.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// An enemy ("Enemy") leaving is unlisted.
    void OnTriggerExit(engine::Collider2D& other) override;
    /// The blast (called by the bomb's animation); its flash, smoke, scorch and screen shake
    /// are shown where the bomb lay.
    void Execute();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        Tower::reflect(t);
        t.field("attackStrength", &SpellBombAction::attackStrength);
        t.method("Execute", &SpellBombAction::Execute);
    }
};
