/*
 * Builds the level map's markers from the save record. Start and later callers go through
 * ReloadLevels, which removes the old markers, then has makeMarker create, name and place one
 * object per level. Level markers go into starCopy and lock markers into lockCopy, both indexed by
 * level Id, and those handles are how the next rebuild finds what to remove. A level whose marker
 * can't be made is skipped and the others still appear.
 */
#include "screens/LevelScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/GameManager.h"
#include "screens/LevelObjectScript.h"

#include <spdlog/spdlog.h>
#include <string>

namespace {
/// The map shows the levels of this world only.
constexpr std::size_t kMapWorld = 0;

/// Which of the three stars are dimmed for a best result of `stars` (0 to 3).
std::array<bool, 3> dimmedStars(int stars) {
    // The default covers 3 and also any value outside 0 to 3, which lights all the stars.
    switch (stars) {
    case 0:
        return {true, true, true};
    case 1:
        return {true, false, true}; // one star: the middle one is lit
    case 2:
        return {false, true, false}; // two stars: the outer ones are lit
    default:
        return {false, false, false};
    }
}
} // namespace

void LevelScript::Start() {
    ReloadLevels();
}

void LevelScript::BrownStar(engine::GameObject& star) {
    if (auto* image = star.get<engine::Image>())
        image->color = kDimStarTint;
}

// Returns nullptr when no marker was made, so callers must test the result before storing or using
// it.
engine::GameObject* LevelScript::makeMarker(const engine::TemplateRef& prefab, int id, int world) {
    if (prefab.empty()) {
        spdlog::error("{}: LevelScript has no marker template set (StarPrefabNew / "
                      "LockPrefabNew), so level {} has no marker",
                      gameObject().path(), id + 1);
        return nullptr;
    }
    engine::GameObject* marker = nullptr;
    // Catching here keeps one failing template from ending the loop over the levels in
    // ReloadLevels.
    try {
        marker = scene().instantiate(prefab.get(), &gameObject());
    } catch (const std::exception& e) {
        spdlog::error("{}: the marker of level {} could not be made: {}", gameObject().path(),
                      id + 1, e.what());
        return nullptr;
    }
    // The name is the zero-based Id, while the label and the log messages show Id + 1: level 0
    // reads "1".
    marker->name = std::to_string(id);
    marker->transform.localScale = {kMarkerScale, kMarkerScale, kMarkerScale};
    if (auto* script = marker->get<LevelObjectScript>()) {
        script->NumLevel = id;
        script->NumWorld = world;
    } else {
        spdlog::error("{}: marker template {} has no LevelObjectScript", gameObject().path(),
                      prefab.path());
    }
    // With 10 spots, Ids 0 to 9 are placed and Id 10 is left where its template put it.
    if (auto* rect = marker->get<engine::UiRect>();
        rect && id < static_cast<int>(markerSpots.size())) {
        rect->anchor = {0.0f, 0.0f};
        rect->position = markerSpots[static_cast<std::size_t>(id)];
    }
    return marker;
}

void LevelScript::ReloadLevels() {
    for (auto& marker : starCopy)
        if (engine::GameObject* o = marker.get())
            o->destroy();
    for (auto& marker : lockCopy)
        if (engine::GameObject* o = marker.get())
            o->destroy();
    // Emptied before the early returns below, so no slot still refers to a marker of the previous
    // build.
    starCopy = {};
    lockCopy = {};

    GameManager* gm = GameManager::Instance();
    if (!gm) {
        spdlog::error("{}: no GameManager in the scene, so the level map stays empty",
                      gameObject().path());
        return;
    }
    const ::PlayerData& record = gm->PlayerData();
    if (record.GameWorlds.ListWorlds.size() <= kMapWorld)
        return;
    for (const Level& level : record.GameWorlds.ListWorlds[kMapWorld].ListLevels) {
        // The Id indexes the two marker arrays, so -1 or 30 would reach outside them.
        if (level.Id < 0 || level.Id >= kMaxLevels) {
            spdlog::error("{}: level id {} does not fit on the map (0 to {})", gameObject().path(),
                          level.Id, kMaxLevels - 1);
            continue;
        }
        const auto slot = static_cast<std::size_t>(level.Id);
        if (level.Locked) {
            if (engine::GameObject* lock = makeMarker(LockPrefabNew, level.Id, level.IdWorld))
                lockCopy[slot] = engine::Handle<engine::GameObject>(lock);
            continue;
        }
        engine::GameObject* marker = makeMarker(StarPrefabNew, level.Id, level.IdWorld);
        if (!marker)
            continue;
        starCopy[slot] = engine::Handle<engine::GameObject>(marker);

        std::vector<engine::GameObject*> stars;
        marker->collectTagged(kStarTag, stars);
        const auto dim = dimmedStars(level.maxStars);
        // Stars are matched to flags in the order collectTagged returns them. A best result of 1
        // gives {true, false, true}, so the first and third are tinted. The double bound allows
        // for a template with fewer or more than three stars.
        for (std::size_t i = 0; i < stars.size() && i < dim.size(); ++i)
            if (dim[i])
                BrownStar(*stars[i]);

        engine::GameObject* number = marker->find(kNumberLabelName);
        engine::TextLabel* label = number ? number->get<engine::TextLabel>() : nullptr;
        if (label)
            label->setText(std::to_string(level.Id + 1));
        else
            spdlog::error("{}: marker template {} has no text label \"{}\"", gameObject().path(),
                          StarPrefabNew.path(), kNumberLabelName);
    }
}
