/*
 * Parses the crowd size and plays a benchmark that the caller drives one frame at a time for as
 * long as the outcome is goesOn. A frame counter decides each step: the level starts after the
 * first engine frame, the crowd is set up a little later and refilled when it asks for it, and
 * after the warm-up each frame's time is stored. Once enough frames are timed, the next call plays
 * none and only logs the report.
 */
#include "app/LevelBench.h"

#include "app/LevelStart.h"
#include "engine/core/Engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <numeric>

namespace {

/// Largest count of one part of --level-bench (enemies, towers or shots).
constexpr int kMaxCount = 100000;
/// Share of the timed frames at or under the reported high frame time.
constexpr double kHighShare = 0.95;

double millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// One count of "ENEMIES:TOWERS:SHOTS": digits only, 0 to kMaxCount.
std::optional<int> readCount(const std::string& part) {
    // Six digits are enough for 100000 and keep std::stoi from overflowing; 999999 passes here and
    // fails the limit below.
    if (part.empty() || part.size() > 6 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int value = std::stoi(part);
    if (value > kMaxCount)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<LevelCrowdSize> parseLevelBench(const std::string& text, std::string& error) {
    static constexpr const char* kNames[] = {"ENEMIES", "TOWERS", "SHOTS"};
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        // For the last part colon is npos, and the huge length makes substr stop at the end of the
        // text. "1000:100" gives "1000" from 0, then "100" from 5.
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() > 3) {
        error = "--level-bench '" + text +
                "' has more than three parts; write ENEMIES[:TOWERS[:SHOTS]], for example 1000 "
                "or 1000:100:1000";
        return std::nullopt;
    }
    // The -1 marks towers as not given, so size.towers keeps its default, while an explicit 0 is
    // passed on.
    int counts[3] = {0, -1, 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto value = readCount(parts[i]);
        if (!value) {
            error = "--level-bench '" + text + "': " + kNames[i] + " '" + parts[i] +
                    "' is not a count from 0 to " + std::to_string(kMaxCount);
            return std::nullopt;
        }
        counts[i] = *value;
    }
    LevelCrowdSize size;
    size.enemies = counts[0];
    if (counts[1] >= 0)
        size.towers = counts[1];
    size.shots = counts[2];
    return size;
}

LevelBench::LevelBench(LevelCrowdSize size) : size_(size) {
    // The push_back in frame() falls within the measured upkeep, so the room is reserved
    // beforehand.
    frameMs_.reserve(kTimedFrames);
}

LevelBench::~LevelBench() = default;

bool LevelBench::setUp(engine::Engine& engine) {
    try {
        crowd_ = std::make_unique<LevelCrowd>(engine, size_);
        crowd_->placeMissing();
        crowd_->buildTowers();
    } catch (const std::exception& e) {
        spdlog::error("--level-bench: {}", e.what());
        return false;
    }
    spdlog::info("--level-bench: level {} with {} roads, {} towers, {} enemies kept on the roads, "
                 "{} shots in flight; {} frames of warm-up, then {} timed",
                 kLevel + 1, crowd_->roads(), crowd_->towers(), size_.enemies, size_.shots,
                 kWarmUpFrames, kTimedFrames);
    return true;
}

LevelBench::Outcome LevelBench::frame(engine::Engine& engine) {
    const long long crowdFrame = kSettleFrames; // the crowd comes after this many level frames
    // With 2 settling and 120 warm-up frames this is 123, so frames 123 to 722 are timed and the
    // call at 723 reports.
    const long long firstTimed = 1 + crowdFrame + kWarmUpFrames;
    const Clock::time_point t0 = Clock::now();
    if (frame_ >= firstTimed + kTimedFrames) {
        report(t0);
        return Outcome::done;
    }
    if (frame_ == firstTimed)
        timingStart_ = t0;
    // A run that the engine ends early finishes without a report.
    if (!engine.frame())
        return Outcome::done;
    // Taken before the level start and the crowd work, so that neither counts as frame time.
    const Clock::time_point t1 = Clock::now();
    // The level starts after the scene's first frame, once every Start has run.
    if (frame_ == 0 && !startLevelFromMap(engine, kLevel))
        return Outcome::failed;
    if (frame_ == crowdFrame) {
        if (!setUp(engine))
            return Outcome::failed;
    } else if (crowd_ && crowd_->needsRefill()) {
        // The enemies placed now register at their Start, in the next frame.
        crowd_->placeMissing();
        crowd_->refillShots();
    }
    if (frame_ >= firstTimed) {
        frameMs_.push_back(millis(t1 - t0));
        upkeepMs_ += millis(Clock::now() - t1);
    }
    ++frame_;
    return Outcome::goesOn;
}

void LevelBench::report(Clock::time_point end) const {
    if (frameMs_.empty())
        return;
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    const double n = double(sorted.size());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / n;
    // Index into the ascending times: 600 frames give 570, the 571st smallest.
    const std::size_t high = std::min(sorted.size() - 1, std::size_t(kHighShare * n));
    // Wall time also covers the upkeep and any waiting between calls, so the rate can be lower
    // than the mean frame time suggests.
    const double wallSeconds = std::chrono::duration<double>(end - timingStart_).count();
    const double fps = wallSeconds > 0.0 ? n / wallSeconds : 0.0;
    spdlog::info("level bench: {} enemies, {} towers, {} shots, {} frames: frame mean {:.2f} ms, "
                 "95th {:.2f} ms, worst {:.2f} ms (step + draw); crowd upkeep {:.2f} ms; {:.1f} "
                 "frames per second",
                 crowd_ ? crowd_->enemies() : 0, crowd_ ? crowd_->towers() : 0,
                 crowd_ ? crowd_->shots() : 0, sorted.size(), mean, sorted[high], sorted.back(),
                 upkeepMs_ / n, fps);
}
