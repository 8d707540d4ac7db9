#pragma once
// The boss's health bar on the stage overlay: a plate at the top centre whose red fill shows
// the boss's health as a share of what it started with. It stays hidden while the boss has
// not met the hero, and comes up (and stays up) once the boss has seen the hero (its Target
// is set) or the hero stands in the arena, between the "leftColider" and "rightColider"
// markers. With no boss in the scene, or once the boss is gone, it is hidden.
//
// The component sits on an always active object of the overlay; `plate` is the child that
// is shown and hidden, `fill` the Image inside it (horizontal fill) that follows the health.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "stage/Boss1Enemy.h"

class BossHealthBar : public engine::Component {
public:
    static constexpr const char* kLeftMarker = "leftColider";   ///< tag of the arena's left end
    static constexpr const char* kRightMarker = "rightColider"; ///< tag of the arena's right end

    engine::Handle<engine::GameObject> plate; ///< the bar's picture, shown and hidden
    engine::Handle<engine::Image> fill;       ///< the fill inside it (FillMethod Horizontal)

    /// Once before the first frame: hidden until the boss meets the hero.
    void Start() override;
    /// Every frame: finds the scene's boss (when it has none), decides whether the bar is up
    /// and sets the fill to health / starting health (0 once the boss is dead).
    void Update() override;

    /// The share of its starting health the boss has now, 0..1 (0 without a boss).
    float shown() const;
    /// The bar is up.
    bool visible() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("plate", &BossHealthBar::plate).field("fill", &BossHealthBar::fill);
    }

private:
    bool heroInArena() const;
    void show(bool on);

    engine::Handle<Boss1Enemy> boss_; ///< the boss followed now
    float startHealth_ = 0.0f;        ///< the boss's health when it was first found
    bool met_ = false;                ///< the boss has met the hero; the bar stays up
};
