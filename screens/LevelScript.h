#pragma once
// The level map: the "Stage" object of the level-list page. It shows one marker per level of
// the first world on the map picture: for an unlocked level a level marker with its number
// and its best result in stars, for a locked level a lock marker. A tap on a level marker
// starts that level (CanvasButtonClickTower on the marker).
//
// The map is rebuilt from the save record (GameManager's PlayerData) when it first starts
// and after every won level (GameManager calls ReloadLevels, also reachable as the
// registered method "ReloadLevels"). A rebuild always starts from scratch: a level unlocked
// since the last rebuild turns from a lock into a level marker only then.
//
// Where the markers stand is the map's layout: `markerSpots` holds the spot of each level
// on the map picture (logical px from the map's top-left corner), and each marker is placed
// there with its pivot.
//
// Content:
//   { "type": "LevelScript", "StarPrefabNew": "templates/ui/LevelMarker",
//     "LockPrefabNew": "templates/ui/LevelLockMarker", "markerSpots": [[150, 330], ...] }

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <array>
#include <vector>

class LevelScript : public engine::Component {
public:
    /// The map holds at most this many levels (Id 0 to 29).
    static constexpr int kMaxLevels = 30;
    /// Uniform local scale of every marker.
    static constexpr float kMarkerScale = 0.9f;
    /// Tint of a star not earned (0..255), opacity 0.2.
    static constexpr engine::Color kDimStarTint{51, 46, 39, 0.2f * 255.0f};
    /// Tag of the three star images inside a level marker, and the label's object name.
    static constexpr const char* kStarTag = "Stars";
    static constexpr const char* kNumberLabelName = "NumberLevel";

    engine::TemplateRef StarPrefabNew; ///< the level marker (stars and number)
    engine::TemplateRef LockPrefabNew; ///< the lock marker
    /// Spot of level Id on the map, logical px from the map's top-left; a level without a
    /// spot keeps the position its template gives.
    std::vector<engine::Vec2> markerSpots;

    /// Level markers by level Id; empty entries for locked or absent levels.
    std::array<engine::Handle<engine::GameObject>, kMaxLevels> starCopy;
    /// Lock markers by level Id.
    std::array<engine::Handle<engine::GameObject>, kMaxLevels> lockCopy;

    /// Start-up: builds the map.
    void Start() override;

    /// Destroys every marker, then makes one per level of world 0 from the save record.
    void ReloadLevels();
    /// Shows a star image as not earned.
    void BrownStar(engine::GameObject& star);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("StarPrefabNew", &LevelScript::StarPrefabNew)
            .field("LockPrefabNew", &LevelScript::LockPrefabNew)
            .field("markerSpots", &LevelScript::markerSpots);
        t.method("ReloadLevels", &LevelScript::ReloadLevels);
    }

private:
    engine::GameObject* makeMarker(const engine::TemplateRef& prefab, int id, int world);
};
