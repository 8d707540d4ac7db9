#pragma once
// A headless scene for the scenery: figures made from their templates walking tours of
// points, pieces that play on an interval, effects that remove themselves. Time is stepped
// at the harness's fixed 1/60 s, so "seconds" below are frames / 60 of game time.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "game/GameTypes.h"
#include "screens/ObjectAnimated.h"
#include "screens/SceneryTypes.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenery_test {

/// Frames of the harness per second of game time at scale 1.
constexpr int kFps = 60;

/// One point of a tour: where it is and the direction of the leg that starts there.
struct TourStop {
    engine::Vec2 at;
    const char* direction;
};

/// The content the tests run on; GATEHOLD_SCENERY_CONTENT points them at another folder (a
/// draft of the levels and screens).
inline engine::EngineOptions contentOptions() {
    engine::EngineOptions o;
    if (const char* root = std::getenv("GATEHOLD_SCENERY_CONTENT"))
        o.contentRoot = root;
    return o;
}

/// One headless scene; a table test makes a fresh one per case.
class SceneryStage {
public:
    engine::Harness h{{}, contentOptions()};

    SceneryStage() {
        registerGameTypes();
        registerSceneryTypes();
    }
    ~SceneryStage() { engine::Time::setTimeScale(1.0f); }

    /// Builds objects from their JSON descriptions into the scene; returns the roots.
    std::vector<engine::GameObject*> build(const nlohmann::json& objects) {
        auto built = h.engine().templates().build(objects, "scenery-test.json", "");
        std::vector<engine::GameObject*> out;
        for (auto& o : built)
            out.push_back(h.scene().adopt(std::move(o)));
        return out;
    }

    /// A tour "Tour" of points P0, P1, ... and the figure `figure` (a template under
    /// templates/scenery/) standing at `start`, walking it from P0 in `firstDirection`.
    ObjectAnimated* figureOnTour(const std::vector<TourStop>& stops, engine::Vec2 start,
                                 const char* firstDirection = "FRONT_RIGHT",
                                 const std::string& figure = "guard") {
        nlohmann::json points = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const std::string name = "P" + std::to_string(i);
            points.push_back(
                {{"template", "templates/scenery/TourPoint"},
                 {"name", name},
                 {"position", {stops[i].at.x, stops[i].at.y, 0}},
                 {"overrides", {{"WayPoint", {{"animationWalkPosition", stops[i].direction}}}}}});
            refs.push_back("Tour/" + name);
        }
        const nlohmann::json objects = nlohmann::json::array(
            {{{"name", "Tour"}, {"children", points}},
             {{"template", "templates/scenery/" + figure},
              {"name", "Figure"},
              {"position", {start.x, start.y, 0}},
              {"overrides",
               {{"ObjectAnimated",
                 {{"wayPoints", refs}, {"currentAnimationWalkPosition", firstDirection}}}}}}});
        auto roots = build(objects);
        return roots.back()->get<ObjectAnimated>();
    }

    static engine::Vec2 at(const engine::Component* c) {
        return c->gameObject().transform.position().xy();
    }
    static engine::Animator& animator(const engine::Component* c) {
        return *c->gameObject().get<engine::Animator>();
    }
    /// The direction flags that are set on the figure's animator.
    static std::vector<std::string> flagsOn(const engine::Component* c) {
        std::vector<std::string> on;
        for (const char* n : {"FRONT_LEFT", "BLACK_LEFT", "BLACK_RIGHT", "FRONT_RIGHT", "NONE"})
            if (animator(c).getBool(n))
                on.push_back(n);
        return on;
    }
    /// Steps frames until the figure stops walking (it reached a point); false after
    /// `limitSeconds` of frames without.
    bool stepUntilResting(ObjectAnimated* f, float limitSeconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(limitSeconds * kFps); ++i) {
            h.step();
            if (!f->active)
                return true;
        }
        return false;
    }
    /// Steps frames until the figure walks again; returns the frames it rested.
    int stepUntilWalking(ObjectAnimated* f, int limitFrames = 20 * kFps) {
        int frames = 0;
        while (!f->active && frames < limitFrames) {
            h.step();
            ++frames;
        }
        return frames;
    }
};

class SceneryFixture : public ::testing::Test, public SceneryStage {};

} // namespace scenery_test
