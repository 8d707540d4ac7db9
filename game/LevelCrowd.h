#pragma once
// A crowd kept on the roads of a started level: the level benchmark scene of the frame
// benchmark (bench/level_bench.cpp) and of `gatehold --level-bench` alike.
//
// Ordinary enemies are spread along every road of the level, placed and set up as the wave
// spawner places them; towers stand on the level's build sites (then beside the roads) the
// way a tower button builds them; shots fly from the towers at the crowd, moved every frame
// as a tower's shot flies. Escapes never end the attempt. Between frames the owner asks
// needsRefill() and tops the crowd up: placeMissing() for the enemies that reached the castle
// or died (they start in the next frame), refillShots() for the shots that hit.
//
//     LevelCrowd crowd(engine, {.enemies = 1000});  // after the level has started
//     crowd.buildTowers();
//     ... each frame: if (crowd.needsRefill()) { crowd.placeMissing(); crowd.refillShots(); }

#include "engine/core/Handle.h"
#include "engine/core/Template.h"

#include <optional>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine
class GameManager;
class Projectile;

/// What a crowd keeps on the level.
struct LevelCrowdSize {
    int enemies = 0; ///< enemies kept walking the roads (wave enemies count too)
    /// Towers built by buildTowers(): the level's free build sites first, then beside the
    /// roads; unset: one on every free build site.
    std::optional<int> towers;
    int shots = 0; ///< shots kept in flight from the towers (besides the towers' own)
};

class LevelCrowd {
public:
    /// The crowd of the level the GameManager has started (LevelSelected). Throws
    /// std::runtime_error naming what is missing when the scene has no GameManager, no
    /// started level, or a road "Road<i>" without a spawn point and waypoints.
    LevelCrowd(engine::Engine& engine, LevelCrowdSize size);

    /// Places enemies until the crowd has its size again; the number placed. They register
    /// with the GameManager at their Start, in the next frame.
    int placeMissing();
    /// Builds the towers (see LevelCrowdSize::towers), then fires the first shots.
    void buildTowers();
    /// Fires shots from the towers at the crowd until `shots` are in flight.
    void refillShots();
    /// True once the enemies or the shots have shrunk by more than a small share.
    bool needsRefill();

    int enemies() const;
    int towers() const { return int(towers_.size()); }
    int shots() const { return int(shots_.size()); }
    int roads() const { return int(roads_.size()); }

private:
    /// One road of the level: its spawn point and waypoints in walking order.
    struct RoadPath {
        int index = 0;
        engine::GameObject* respawn = nullptr;
        std::vector<engine::GameObject*> wayPoints;
    };

    RoadPath road(int index) const;
    void place(int n);

    engine::Engine& engine_;
    GameManager* gm_ = nullptr;
    LevelCrowdSize size_;
    std::vector<RoadPath> roads_;
    int placed_ = 0;
    int fired_ = 0;
    std::vector<engine::Handle<engine::GameObject>> towers_;
    std::vector<engine::TemplateRef> shotKinds_;
    std::vector<engine::Handle<Projectile>> shots_;
};
