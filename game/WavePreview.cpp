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

} // namespace

std::vector<WavePreview::Entry> WavePreview::comingWave() const {
    std::vector<Entry> out;
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return out;
    const int wave = gm->WaveNumber();
    std::map<std::string, std::size_t> byRoad; // road object name -> entry
    for (const Road& road : gm->LevelNow().ListRoads) {
        if (wave < 0 || std::size_t(wave) >= road.ListWaves.size())
            continue;
        for (const SpawnEnemy& s : road.ListWaves[std::size_t(wave)].ListSpawnEnemy) {
            const std::string roadName =
                gm->isBossTemplate(s.IdEnemy) ? kBossRoadName : "Road" + std::to_string(road.Id);
            auto it = byRoad.find(roadName);
            if (it == byRoad.end()) {
                const auto respawns = gm->FindObjectsInChildsLevelNow(kRespawnTag, roadName);
                if (respawns.empty())
                    continue;
                Entry e;
                e.spawn = respawns.front()->transform.position().xy();
                // Two roads may share a cave: one plate for both.
                auto same = std::find_if(out.begin(), out.end(), [&](const Entry& o) {
                    return (o.spawn - e.spawn).length() < 0.5f;
                });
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
                e.sprites.push_back(pictureOf(*gm, s.IdEnemy));
            }
        }
    }
    return out;
}

void WavePreview::hideAll() {
    for (const auto& child : gameObject().children())
        child->setActive(false);
    showing_ = false;
}

void WavePreview::Update() {
    GameManager* gm = GameManager::Instance();
    CountdownController* countdown = CountdownController::Instance();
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
    std::size_t i = 0;
    for (const auto& child : gameObject().children()) {
        engine::GameObject& marker = *child;
        if (i >= entries.size()) {
            marker.setActive(false);
            continue;
        }
        const Entry& e = entries[i++];
        // Over the cave; where the top bar leaves no room there, beside it, on the side
        // facing the middle of the field.
        float x = e.spawn.x;
        float y = e.spawn.y + kLift;
        if (y > kViewTop - kHalfHeight) {
            x += e.spawn.x < 0 ? kBesideShift : -kBesideShift;
            y = e.spawn.y + kBesideLift;
        }
        x = std::clamp(x, -kViewHalfWidth + kHalfWidth, kViewHalfWidth - kHalfWidth);
        y = std::clamp(y, kViewBottom + kHalfHeight, kViewTop - kHalfHeight);
        marker.transform.setPosition(engine::Vec3{x, y, 0});
        if (engine::GameObject* count = marker.find("Count"))
            if (auto* text = count->get<engine::WorldText>())
                text->setText("\u00d7" + std::to_string(e.count));
        for (int k = 0; k < kMaxKinds; ++k) {
            engine::GameObject* kind = marker.find("Kind" + std::to_string(k));
            if (!kind)
                continue;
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
