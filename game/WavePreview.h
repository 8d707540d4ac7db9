#pragma once
// The preview of the coming wave: while a countdown runs, a small plate stands over every
// cave that will release enemies in that wave, with how many come out of it and pictures of
// the kinds (up to three, in the order they appear). The plates leave when the wave starts.
// They are pictures only: no taps, no contacts.
//
//   { "name": "WavePreview", "components": [ { "type": "WavePreview" } ],
//     "children": [ { "name": "Marker0", "template": "templates/game/WavePreviewMarker" }, ... ] }
//
// Each marker has the children "Count" (a WorldText) and "Kind0" .. "Kind2" (sprites).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

class WavePreview : public engine::Component {
public:
    /// Height of a plate's centre over its cave's spawn point, world units.
    static constexpr float kLift = 1.55f;
    /// Where a plate goes when the top bar leaves no room over its cave: this far to the
    /// side of the spawn point and this high above it, world units.
    static constexpr float kBesideShift = 2.1f;
    static constexpr float kBesideLift = 0.75f;
    /// The part of the play field a plate stays inside (world units; the top bar covers the
    /// top of the screen) and the plate's half size.
    static constexpr float kViewHalfWidth = 6.4f;
    static constexpr float kViewTop = 2.75f;
    static constexpr float kViewBottom = -3.6f;
    static constexpr float kHalfWidth = 1.2f;
    static constexpr float kHalfHeight = 0.45f;
    /// A build site a plate keeps clear of: its pad's half width and how far its tower
    /// stands below and above the site's point, world units.
    static constexpr float kSiteHalfWidth = 0.64f;
    static constexpr float kSiteBelow = 0.32f;
    static constexpr float kSiteAbove = 1.0f;
    /// The bomb panel's corner of the screen, which a plate keeps clear of too (world units).
    static constexpr float kPanelLeft = -6.4f;
    static constexpr float kPanelBottom = -3.6f;
    static constexpr float kPanelRight = -4.1f;
    static constexpr float kPanelTop = -2.1f;
    /// Where none of those places is free: places up to kSearchReach from the cave each way
    /// in steps of kSearchStep, nearest first, none over the cave (kCaveHalfSize round its
    /// spawn point, also what other plates keep clear of), world units.
    static constexpr float kSearchReach = 3.0f;
    static constexpr float kSearchStep = 0.25f;
    static constexpr float kCaveHalfSize = 0.6f;
    /// Kind pictures shown on one plate.
    static constexpr int kMaxKinds = 3;

    /// What one plate says: where it stands, how many enemies and which kinds (sprites).
    struct Entry {
        engine::Vec2 spawn{};             ///< the cave's spawn point
        int count = 0;                    ///< enemies of the wave released there
        std::vector<int> kinds;           ///< enemy ids, first appearance first
        std::vector<std::string> sprites; ///< a picture of each kind
    };

    /// Every frame: shows a plate per releasing cave while a countdown runs, else none.
    void Update() override;

    /// A rectangle of the field, world units.
    struct Box {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };
    /// What a plate keeps clear of: a build site with its tower, a cave, another plate.
    static Box siteBox(engine::Vec2 site);
    static Box caveBox(engine::Vec2 spawn);
    static Box plateBox(engine::Vec2 at);
    /// Where the plate of the cave at `spawn` stands: over the cave; where the top bar leaves
    /// no room there, beside it (first on the side facing the middle of the field), and
    /// where that would hide something of `keepClear` (or the bomb panel), on another of
    /// those places, below the cave or the nearest place around it: the first that hides
    /// nothing, else the one that hides the least.
    static engine::Vec2
    placeFor(engine::Vec2 spawn,
             std::vector<Box> keepClear); /// The plates of the coming wave, computed from the
                                          /// level's tables (for tests too).
    std::vector<Entry> comingWave() const;
    /// Whether the plates are shown.
    bool showing() const { return showing_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& /*t*/) {}

private:
    void hideAll();
    bool showing_ = false;
};
