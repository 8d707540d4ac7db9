/*
 * Works out where the coming wave's enemies will appear and arranges the child markers as plates
 * near those points. Each frame Update checks that a countdown is running in an active level,
 * takes one entry per cave from comingWave, and asks placeFor for a spot. The list of boxes to
 * avoid grows with each plate placed, so earlier entries get first choice of position. When the
 * conditions fail, the markers are switched off once and left alone.
 */
#include "game/WavePreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"

#include <algorithm>
#include <map>

namespace {

constexpr const char* kRespawnTag = "Respawn";
constexpr const char* kBossRoadName = "BossRoad";

/// A picture of enemy `id`: the sprite its template starts with.
std::string pictureOf(GameManager& gm, int id) {
    // An id outside the template table gives an empty name, which Update treats as a picture to
    // hide.
    if (id < 0 || std::size_t(id) >= gm.enemies.size())
        return {};
    try {
        const engine::Template& t = gm.enemies[std::size_t(id)].get();
        if (t.prototype)
            if (auto* sprite = t.prototype->get<engine::SpriteRenderer>())
                return sprite->sprite;
    } catch (const std::exception&) {
        // A missing template is reported by the spawner; the plate shows the count only.
    }
    return {};
}

constexpr const char* kFreeSiteTag = "BuildSite";
constexpr const char* kFullSiteTag = "BuildSiteFull";

/// How much of the plate centred at `at` lies over the boxes, in square world units.
float overlap(engine::Vec2 at, const std::vector<WavePreview::Box>& boxes) {
    float area = 0.0f;
    const WavePreview::Box plate = WavePreview::plateBox(at);
    for (const WavePreview::Box& b : boxes) {
        const float w = std::min(plate.right, b.right) - std::max(plate.left, b.left);
        const float h = std::min(plate.top, b.top) - std::max(plate.bottom, b.bottom);
        // Both sides must be positive: boxes that merely touch do not count, and two negative
        // sides would otherwise multiply to a false area. Boxes that overlap each other are
        // counted separately.
        if (w > 0.0f && h > 0.0f)
            area += w * h;
    }
    return area;
}

} // namespace

WavePreview::Box WavePreview::siteBox(engine::Vec2 site) {
    return {site.x - kSiteHalfWidth, site.y - kSiteBelow, site.x + kSiteHalfWidth,
            site.y + kSiteAbove};
}

WavePreview::Box WavePreview::caveBox(engine::Vec2 spawn) {
    return {spawn.x - kCaveHalfSize, spawn.y - kCaveHalfSize, spawn.x + kCaveHalfSize,
            spawn.y + kCaveHalfSize};
}

WavePreview::Box WavePreview::plateBox(engine::Vec2 at) {
    return {at.x - kHalfWidth, at.y - kHalfHeight, at.x + kHalfWidth, at.y + kHalfHeight};
}

// The boxes arrive by value, so adding the panel here does not change the caller's list.
// Candidates are tried in order of preference, and the first that covers nothing wins.
engine::Vec2 WavePreview::placeFor(engine::Vec2 spawn, std::vector<Box> keepClear) {
    // A plate under the bomb panel in the bottom-left corner could not be read.
    keepClear.push_back({kPanelLeft, kPanelBottom, kPanelRight, kPanelTop});
    const float inward = spawn.x < 0 ? kBesideShift : -kBesideShift;
    std::vector<engine::Vec2> places;
    // The plate's top edge has to fit under the view's top: 2.75 - 0.45 = 2.3, so this place is
    // offered for a spawn height up to 0.75.
    if (spawn.y + kLift <= kViewTop - kHalfHeight)
        places.push_back({spawn.x, spawn.y + kLift});
    places.push_back({spawn.x + inward, spawn.y + kBesideLift});
    places.push_back({spawn.x - inward, spawn.y + kBesideLift});
    places.push_back({spawn.x, spawn.y - kLift});
    // Then any place near the cave (not over the cave itself), nearest first.
    std::vector<engine::Vec2> near;
    // The small margin keeps rounding from losing the last step. A candidate needs to be 1.8 away
    // sideways or 1.05 away vertically, the combined half sizes of plate and cave, so at most
    // their edges touch.
    for (float dx = -kSearchReach; dx <= kSearchReach + 1e-4f; dx += kSearchStep)
        for (float dy = -kSearchReach; dy <= kSearchReach + 1e-4f; dy += kSearchStep)
            if (std::abs(dx) >= kHalfWidth + kCaveHalfSize ||
                std::abs(dy) >= kHalfHeight + kCaveHalfSize)
                near.push_back({spawn.x + dx, spawn.y + dy});
    // The stable sort keeps scan order among equally distant places, so the plate does not jump
    // between them from frame to frame.
    std::stable_sort(near.begin(), near.end(), [&](engine::Vec2 a, engine::Vec2 b) {
        return (a - spawn).length() < (b - spawn).length();
    });
    places.insert(places.end(), near.begin(), near.end());
    engine::Vec2 best{};
    float bestOverlap = 0.0f;
    bool found = false;
    for (engine::Vec2 p : places) {
        // Clamping keeps the whole plate in view, with its centre between -5.2 and 5.2 across and
        // -3.15 and 2.3 up. It can push a candidate back over a cave, so the overlap is measured
        // afterwards.
        p.x = std::clamp(p.x, -kViewHalfWidth + kHalfWidth, kViewHalfWidth - kHalfWidth);
        p.y = std::clamp(p.y, kViewBottom + kHalfHeight, kViewTop - kHalfHeight);
        const float hidden = overlap(p, keepClear);
        if (hidden <= 0.0f)
            return p;
        // The strict comparison keeps the earlier, preferred place when two hide equally much.
        if (!found || hidden < bestOverlap) {
            best = p;
            bestOverlap = hidden;
            found = true;
        }
    }
    return best;
}

// Walks every road's spawn list for the current wave index and groups the enemies by the cave they
// come out of. Entries stand in order of first appearance, which also decides the marker each one
// gets.
std::vector<WavePreview::Entry> WavePreview::comingWave() const {
    std::vector<Entry> out;
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return out;
    const int wave = gm->WaveNumber();
    std::map<std::string, std::size_t> byRoad; // road object name -> entry
    for (const Road& road : gm->LevelNow().ListRoads) {
        // Roads may have fewer waves than the current index; the negative test must come before
        // the cast to an unsigned type.
        if (wave < 0 || std::size_t(wave) >= road.ListWaves.size())
            continue;
        for (const SpawnEnemy& s : road.ListWaves[std::size_t(wave)].ListSpawnEnemy) {
            // A boss is counted at the boss road's cave, whichever road lists it.
            const std::string roadName =
                gm->isBossTemplate(s.IdEnemy) ? kBossRoadName : "Road" + std::to_string(road.Id);
            auto it = byRoad.find(roadName);
            if (it == byRoad.end()) {
                // Without a spawn point there is nowhere to put a plate, so these enemies are left
                // out of the counts.
                const auto respawns = gm->FindObjectsInChildsLevelNow(kRespawnTag, roadName);
                if (respawns.empty())
                    continue;
                Entry e;
                e.spawn = respawns.front()->transform.position().xy();
                // Two roads may share a cave: one plate for both.
                auto same = std::find_if(out.begin(), out.end(), [&](const Entry& o) {
                    return (o.spawn - e.spawn).length() < 0.5f;
                });
                // Positions are kept as indices because push_back may move the entries. Two roads
                // with caves 0.3 apart and 4 and 3 enemies share one index and end up as a single
                // count of 7.
                std::size_t index = std::size_t(same - out.begin());
                if (same == out.end()) {
                    out.push_back(e);
                    index = out.size() - 1;
                }
                it = byRoad.emplace(roadName, index).first;
            }
            Entry& e = out[it->second];
            ++e.count;
            if (std::find(e.kinds.begin(), e.kinds.end(), s.IdEnemy) == e.kinds.end()) {
                e.kinds.push_back(s.IdEnemy);
                // An empty picture is stored too, keeping sprites and kinds parallel.
                e.sprites.push_back(pictureOf(*gm, s.IdEnemy));
            }
        }
    }
    return out;
}

void WavePreview::hideAll() {
    // Only the children are switched off; the object that carries this component keeps its own
    // active state.
    for (const auto& child : gameObject().children())
        child->setActive(false);
    showing_ = false;
}

void WavePreview::Update() {
    GameManager* gm = GameManager::Instance();
    CountdownController* countdown = CountdownController::Instance();
    // The level handle is tested before it is followed, and the site search below relies on that
    // test as well.
    const bool wanted =
        gm && countdown && countdown->running() && gm->LevelSelected.exists() &&
        gm->LevelSelected->activeInHierarchy() &&
        (gm->CurrentState() == GameStatus::play || gm->CurrentState() == GameStatus::next);
    if (!wanted) {
        if (showing_)
            hideAll();
        return;
    }
    const std::vector<Entry> entries = comingWave();
    // The plates keep clear of the build sites, the caves and one another.
    std::vector<Box> keepClear;
    // Free and occupied sites carry different tags, and both have to stay visible.
    for (const char* tag : {kFreeSiteTag, kFullSiteTag})
        for (engine::GameObject* site : gm->FindObjectsInChilds(tag, gm->LevelSelected.get()))
            keepClear.push_back(siteBox(site->transform.position().xy()));
    // All caves go in before the first plate is placed, so a plate also avoids caves whose own
    // plates come later.
    for (const Entry& e : entries)
        keepClear.push_back(caveBox(e.spawn));
    std::size_t i = 0;
    for (const auto& child : gameObject().children()) {
        engine::GameObject& marker = *child;
        // Markers beyond the number of entries are hidden; entries beyond the number of markers
        // get no plate.
        if (i >= entries.size()) {
            marker.setActive(false);
            continue;
        }
        const Entry& e = entries[i++];
        const engine::Vec2 at = placeFor(e.spawn, keepClear);
        // Recording this plate's box makes the following ones avoid it.
        keepClear.push_back(plateBox(at));
        marker.transform.setPosition(engine::Vec3{at, 0});
        if (engine::GameObject* count = marker.find("Count"))
            if (auto* text = count->get<engine::WorldText>())
                text->setText("\u00d7" + std::to_string(e.count));
        for (int k = 0; k < kMaxKinds; ++k) {
            engine::GameObject* kind = marker.find("Kind" + std::to_string(k));
            if (!kind)
                continue;
            // A slot is hidden when the wave has fewer kinds or the kind has no picture, which
            // also clears what an earlier wave showed there.
            const bool used =
                std::size_t(k) < e.sprites.size() && !e.sprites[std::size_t(k)].empty();
            kind->setActive(used);
            if (used)
                if (auto* sprite = kind->get<engine::SpriteRenderer>())
                    sprite->setSprite(e.sprites[std::size_t(k)]);
        }
        marker.setActive(true);
    }
    showing_ = true;
}
