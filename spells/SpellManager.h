#pragma once
// The in-level spells: the spell menu that opens on a road (`_SpellMenu`) and the spell bar
// shown while a level is played (`_SpellItens`), whose object tagged "SpellBomb" carries the
// bomb's cooldown gauge. One per scene, reached through Singleton.
//
// The level flow shows `_SpellItens` when a level starts, hides both when a level is won,
// lost or left, and starts the bomb's first cooldown when wave 0 begins
// (enableSpellIBombCD).

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/singleton/Singleton.h"

class SpellManager : public Singleton<SpellManager> {
public:
    /// Tag of the object of the spell bar that carries the bomb's cooldown gauge.
    static constexpr const char* kBombGaugeTag = "SpellBomb";
    /// Operation of the gauge that starts its fill (the gauge makes the bomb ready at its end).
    static constexpr const char* kStartFillMethod = "StartFill";

    engine::Handle<engine::GameObject> _SpellMenu;    ///< the spell menu, opened on a road
    engine::Handle<engine::GameObject> _SpellItens;   ///< the spell bar of a level
    engine::Handle<engine::GameObject> _TileSelected; ///< road point of the menu, or none
    bool enableBomb = false;                          ///< the bomb is ready (its gauge has filled)

    /// Starts the bomb's cooldown: the bomb is not ready, and the gauge of the first active
    /// object tagged "SpellBomb" below `_SpellItens` starts to fill.
    void enableSpellIBombCD();
    /// Hides the spell menu and forgets its road point.
    void disableSpellBomb();
    /// Called by the gauge when its fill completes: the bomb is ready.
    void enableSpellBomb() { enableBomb = true; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("_SpellMenu", &SpellManager::_SpellMenu)
            .field("_SpellItens", &SpellManager::_SpellItens);
        t.method("enableSpellIBombCD", &SpellManager::enableSpellIBombCD)
            .method("disableSpellBomb", &SpellManager::disableSpellBomb)
            .method("enableSpellBomb", &SpellManager::enableSpellBomb);
    }
};
