#pragma once
// The level benchmark scene played by the game program, so its frame cost can be compared
// between builds on one machine (a window, headless, the browser):
//
//   gatehold --level-bench ENEMIES[:TOWERS[:SHOTS]] [--headless] [--screenshot FILE]
//   gatehold.html?level-bench=1000
//
// Level 9 (index 8, three roads) starts as its map marker starts it, towers stand on every
// build site (or TOWERS of them: the sites first, then beside the roads), SHOTS shots fly
// from them, and ENEMIES enemies are kept walking the roads: the scene of the level frame
// benchmark (bench/level_bench.cpp, game/LevelCrowd). After a warm-up, a fixed number of
// frames is timed and one line goes to the log (the browser's console):
//
//   level bench: 247 enemies, 11 towers, 0 shots, 600 frames: frame mean 11.05 ms,
//   95th 14.77 ms, worst 18.70 ms (step + draw); crowd upkeep 0.01 ms; 90.4 frames per second
//
// (the enemies alive at the end, wave enemies included, a few short of the crowd until the
// next top-up)
//
// The frame time is the engine's own frame (input, step, draw and present; a window's frame
// cap is lifted, so no wait between frames is counted); the frames per second count the
// frames shown per second of wall time, which a browser or a window's vertical sync may cap.
// Then the run ends.

#include "game/LevelCrowd.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

/// Reads "ENEMIES[:TOWERS[:SHOTS]]"; nullopt with `error` naming the bad part and the form.
std::optional<LevelCrowdSize> parseLevelBench(const std::string& text, std::string& error);

class LevelBench {
public:
    /// Level index the scene plays (level 9, three roads).
    static constexpr int kLevel = 8;
    /// Frames after the level has started before the crowd is placed (its objects start).
    static constexpr int kSettleFrames = 2;
    /// Frames played with the whole crowd before timing: the first contacts, the pictures
    /// drawn at their sizes, the towers' first shots.
    static constexpr int kWarmUpFrames = 120;
    /// Frames timed (ten seconds at 60 frames per second).
    static constexpr int kTimedFrames = 600;
    /// The window's frame cap while timing (frames per second): high enough that the
    /// engine never sleeps between frames, so a frame's time is its own work.
    static constexpr double kUncappedFps = 1e6;

    enum class Outcome {
        goesOn, ///< play the next frame
        done,   ///< the report is logged; the run ends
        failed, ///< the scene could not be set up (logged); the run ends with an error
    };

    explicit LevelBench(LevelCrowdSize size);
    ~LevelBench();

    /// One frame of the run: engine.frame() (timed once warm), then the crowd's upkeep.
    Outcome frame(engine::Engine& engine);

private:
    using Clock = std::chrono::steady_clock;

    bool setUp(engine::Engine& engine);
    void report(Clock::time_point end) const;

    LevelCrowdSize size_;
    std::unique_ptr<LevelCrowd> crowd_;
    long long frame_ = 0;             ///< frames run so far
    std::vector<double> frameMs_;     ///< timed frames, engine.frame() each
    double upkeepMs_ = 0.0;           ///< crowd upkeep of the timed frames, summed
    Clock::time_point timingStart_{}; ///< start of the first timed frame
};
