#pragma once
// The in-level spells: the spell menu that opens on a road (`_SpellMenu`, a sprite with its
// SpellButton items in the play field) and the spell bar shown while a level is played
// (`_SpellItens`), whose object tagged "SpellBomb" carries the bomb's cooldown gauge
// (SpellProgress). One per scene, reached through Singleton.
//
// Every frame it polls the pointer like the tower menus: a tap on a road (a collider tagged
// "Path") opens the menu there; a tap on the bomb item while the bomb is ready drops a bomb
// at the chosen road point and starts the cooldown. Taps on the tower menus' items are left
// to the tower menus, and taps over user-interface controls are ignored.
//
// The level flow shows `_SpellItens` when a level starts, hides both when a level is won,
// lost or left, and starts the bomb's first cooldown when wave 0 begins
// (enableSpellIBombCD).

#include "engine/animation/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/singleton/Singleton.h"

#include <string_view>

class SpellButton;

class SpellManager : public Singleton<SpellManager> {
public:
    /// Tag of the object of the spell bar that carries the bomb's cooldown gauge.
    static constexpr const char* kBombGaugeTag = "SpellBomb";
    /// Tag of the spell menu's items, and of the roads a bomb may be dropped on.
    static constexpr const char* kSpellItemTag = "SpellType";
    static constexpr const char* kRoadTag = "Path";
    /// Name of the spell menu's child that shows the ready bomb's blast circle on the road
    /// (a picture 10 units across at scale 1, like a tower's range circle).
    static constexpr const char* kBlastCircleName = "BlastCircle";

    engine::Handle<engine::GameObject> _SpellMenu;    ///< the spell menu, opened on a road
    engine::Handle<engine::GameObject> _SpellItens;   ///< the spell bar of a level
    engine::Handle<engine::GameObject> _TileSelected; ///< road point of the menu, or none
    /// On the bar while the bomb is ready; when the scene names none, the first particle
    /// emitter below `_SpellItens` (taken at Start).
    engine::Handle<engine::ParticleEmitter> bombParticle;
    engine::Handle<engine::ParticleEmitter> spellMenuBombParticle; ///< in the menu, likewise
    bool enableBomb = false; ///< the bomb is ready (its gauge has filled)
    /// The world point of the road tap that opened the menu: the menu shows and the bomb
    /// falls there (a road piece is a long box, its centre may lie far from the tap).
    engine::Vec2 tappedRoadPoint{};

    bool EnableBomb() const { return enableBomb; }
    void setEnableBomb(bool ready) { enableBomb = ready; }

    /// Starts the bomb's cooldown: both readiness effects stop, the bomb is not ready, and
    /// the gauge of the first active object tagged "SpellBomb" below `_SpellItens` starts
    /// to fill (the gauge makes the bomb ready at its end).
    void enableSpellIBombCD();
    /// Hides the spell menu and forgets its road point.
    void disableSpellBomb();
    /// The bomb is ready: the flag is set and both readiness effects start (what the gauge
    /// does when its fill completes).
    void enableSpellBomb();
    /// The blast radius of the bomb the spell menu offers: the circle of its item's bomb
    /// template, widened by the upgrades as a dropped bomb is; 0 without a bomb item.
    /// World units.
    float bombBlastRadius() const;
    /// While the spell menu is open on a road point with the bomb ready, its child
    /// "BlastCircle" shows and covers the circle the bomb would hit from that point; else it
    /// is hidden. Runs every frame after the taps.
    void refreshBlastCircle();
    /// Where the spell menu opens for a road point: the point itself.
    static engine::Vec3 getSpellMenuPosition(engine::Vec3 position, std::string_view tag);

    /// Takes the menu's and the bar's particle effects when the scene names none.
    void Start() override;
    /// Every frame: the items' pictures, the tap handling, then the blast circle.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("_SpellMenu", &SpellManager::_SpellMenu)
            .field("_SpellItens", &SpellManager::_SpellItens)
            .field("bombParticle", &SpellManager::bombParticle)
            .field("spellMenuBombParticle", &SpellManager::spellMenuBombParticle)
            .field("enableBomb", &SpellManager::enableBomb);
        t.method("enableSpellIBombCD", &SpellManager::enableSpellIBombCD)
            .method("disableSpellBomb", &SpellManager::disableSpellBomb)
            .method("enableSpellBomb", &SpellManager::enableSpellBomb);
    }

private:
    const SpellButton* bombItem() const;
    void refreshItems();
    void handleTap();
    void hideTowerMenus();
};
