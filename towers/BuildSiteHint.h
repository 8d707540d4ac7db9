#pragma once
// The first minute of a new player: on the first level, until the player has ever won it,
// a glowing ring lies around the first free build site a reader meets (top to bottom, left
// to right, see inReadingOrder) and a hand points at it, during the countdown and the
// waves, until a tower stands in the level. While the
// build menu is open the hand points at the menu's first tower button instead, so the two
// taps of a build are both shown.
//
//   { "name": "BuildSiteHint", "components": [ { "type": "BuildSiteHint",
//       "ring": "BuildSiteHint/Ring", "hand": "BuildSiteHint/Hand" } ], "children": [...] }
//
// The object is a root of the main scene; its children hold the pictures
// (art/world/hint_ring.svg, art/world/hint_hand.svg). It never takes taps or contacts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

class BuildSiteHint : public engine::Component {
public:
    /// World (0) and level (0) whose attempts are guided.
    static constexpr int kGuidedWorld = 0;
    static constexpr int kGuidedLevel = 0;
    /// Pulse of the ring: period in real seconds, and its scale and opacity swing.
    static constexpr float kPulsePeriod = 1.1f;
    static constexpr float kPulseScale = 0.08f;
    static constexpr float kPulseMinAlpha = 0.55f;
    /// Bob of the hand: period in real seconds and height in world units; its fingertip
    /// rests this far above the target.
    static constexpr float kBobPeriod = 0.8f;
    static constexpr float kBobHeight = 0.15f;
    static constexpr float kHandLift = 0.35f;
    /// How deep a row of sites is read (world units; a pad is 0.64 tall): a site less than
    /// this below the row's highest one is read in that row, from the left.
    static constexpr float kReadingRowHeight = 0.64f;

    /// The objects in the order a player reads the screen: rows from the top down, each row
    /// left to right. A row begins at its highest object and holds every object less than
    /// kReadingRowHeight below that one. Objects at one point keep their given order.
    static std::vector<engine::GameObject*>
    inReadingOrder(std::vector<engine::GameObject*> objects);

    engine::Handle<engine::SpriteRenderer> ring; ///< the glow around the site
    engine::Handle<engine::SpriteRenderer> hand; ///< the pointing hand

    /// Every frame (after the level's own updates): decides whether the hint shows, where,
    /// and animates it on real time, so it keeps glowing while the game is paused.
    void Update() override;

    /// Whether the hint shows this frame (for tests).
    bool showing() const { return showing_; }
    /// The world point the hand points at this frame.
    engine::Vec2 target() const { return target_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("ring", &BuildSiteHint::ring).field("hand", &BuildSiteHint::hand);
    }

private:
    /// The guided level is being played and no tower stands in it; `site` gets the first
    /// free build site in reading order.
    bool wanted(engine::GameObject*& site) const;
    void show(bool on);

    bool showing_ = false;
    engine::Vec2 target_{};
};
