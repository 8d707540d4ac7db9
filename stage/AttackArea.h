#pragma once
// The hurting part of a melee enemy's swing: a child trigger (tagged "inimigo", which the
// hero lists among its damage sources) that stays switched off except while the "attack"
// animation swings. The animation's events call Open() on the frame the club comes down and
// Close() when the swing ends, so a hero standing in reach is hit once per swing: at the
// start of a fight and then at the fight's rhythm.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

class AttackArea : public engine::Component {
public:
    engine::Handle<engine::GameObject> area; ///< the hurting child (set in the template)

    /// Once before the first frame: the area starts closed.
    void Start() override;
    /// Called by the attack animation when the blow lands: the area is switched on.
    void Open();
    /// Called by the attack animation when the swing ends (and by the damage and death
    /// animations, so a hit enemy stops hurting): the area is switched off.
    void Close();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("area", &AttackArea::area);
        t.method("Open", &AttackArea::Open);
        t.method("Close", &AttackArea::Close);
    }

private:
    void show(bool on);
};
