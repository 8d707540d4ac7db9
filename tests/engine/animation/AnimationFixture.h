#pragma once
// A headless engine over a small content folder of its own: a few pictures copied from the
// game's art, and animation controllers that each test writes. Objects made here carry a
// SpriteRenderer, an Animator and a Blast, which records the calls its animation makes.

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEmitter.h"
#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/harness/Harness.h"
#include "engine/render/SpriteRenderer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace enginetest {

/// The fireball's side of its explosion: the animation calls these by name.
class Blast : public engine::Component {
public:
    struct Call {
        std::string function;
        std::string spriteShown; ///< the picture on screen when the call was made
        long long frame = 0;     ///< engine frame of the call
        int arg = -1;
    };
    std::vector<Call> calls;
    std::vector<Call>* sink = nullptr; ///< also gets every call; outlives the object

    void makeDamage() { note("makeDamage"); }
    void destroyProjectileExplode() {
        note("destroyProjectileExplode");
        gameObject().destroy();
    }
    void Step() { note("Step"); }
    void Hit(int amount) { note("Hit", amount); }

    int count(const std::string& function) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.function == function;
        return n;
    }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("makeDamage", &Blast::makeDamage)
            .method("destroyProjectileExplode", &Blast::destroyProjectileExplode)
            .method("Step", &Blast::Step)
            .method("Hit", &Blast::Hit);
    }

private:
    void note(const std::string& f, int arg = -1) {
        const auto* r = get<engine::SpriteRenderer>();
        calls.push_back({f, r ? r->sprite : "", engine::Time::frameCount(), arg});
        if (sink)
            sink->push_back(calls.back());
    }
};

class AnimationFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f; ///< the harness's fixed step, seconds

    /// Pictures of the test content, copied from the game's art (with the game's collision
    /// layer table, which every engine reads when it starts).
    static std::string explodeFrame(int i) {
        return "art/shots/fireball_explode_" + std::to_string(i) + ".svg";
    }
    static std::string flyFrame(int i) {
        return "art/shots/fireball_fly_" + std::to_string(i) + ".svg";
    }
    static constexpr const char* kSparkle = "art/ui/star_lit.svg";

    AnimationFixture() {
        engine::TypeRegistry::instance().add<Blast>("Blast");
        std::vector<std::string> pictures{kSparkle, "art/world/ground_meadow.svg",
                                          "art/ui/spell_bar.svg", "art/ui/spell_bomb_enableBuy.svg",
                                          "physics/layers.json"};
        for (int i = 0; i < 6; ++i)
            pictures.push_back(explodeFrame(i));
        for (int i = 0; i < 4; ++i)
            pictures.push_back(flyFrame(i));
        for (const auto& p : pictures) {
            const auto to = content_.path() / p;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(std::filesystem::path(GATEHOLD_CONTENT_DIR) / p, to);
        }
    }

    /// The engine, started on first use (after the test wrote its controllers).
    engine::Harness& harness() {
        if (!harness_) {
            engine::EngineOptions options;
            options.contentRoot = content_.path();
            harness_ = std::make_unique<engine::Harness>(std::filesystem::path{}, options);
        }
        return *harness_;
    }
    engine::Scene& scene() { return harness().scene(); }
    void step(int frames = 1) { harness().step(frames); }
    static void setTimeScale(float s) { engine::Time::setTimeScale(s); }

    /// Writes text as the content file at `resourcePath`.
    void writeFile(const std::string& resourcePath, const std::string& text) {
        const auto file = content_.path() / resourcePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// Writes a controller as "animations/test/<name>.json"; returns its resource path.
    std::string writeController(const std::string& name, const nlohmann::json& j) {
        const std::string path = "animations/test/" + name + ".json";
        writeFile(path, j.dump(2));
        return path;
    }

    /// An object with a sprite, an animator playing `controller` and a Blast.
    engine::GameObject& animated(const std::string& controller,
                                 const std::string& name = "Fireball") {
        engine::GameObject* o = scene().createObject(name);
        o->add<engine::SpriteRenderer>();
        o->add<Blast>();
        auto* a = o->add<engine::Animator>();
        a->setController(controller);
        return *o;
    }
    static engine::Animator& animator(engine::GameObject& o) { return *o.get<engine::Animator>(); }
    static Blast& blast(engine::GameObject& o) { return *o.get<Blast>(); }
    static const std::string& shown(engine::GameObject& o) {
        return o.get<engine::SpriteRenderer>()->sprite;
    }

    /// The fireball of the lava tower: flies while "PLAY", bursts on "EXPLODE". The burst
    /// deals its damage at frame 2 and removes the fireball at its end.
    nlohmann::json fireballController() const {
        using nlohmann::json;
        json fly = json::array(), explode = json::array();
        for (int i = 0; i < 4; ++i)
            fly.push_back(flyFrame(i));
        for (int i = 0; i < 6; ++i)
            explode.push_back(explodeFrame(i));
        return {
            {"parameters",
             {{{"name", "PLAY"}, {"type", "bool"}, {"default", false}},
              {{"name", "EXPLODE"}, {"type", "trigger"}},
              {{"name", "heat"}, {"type", "float"}, {"default", 0.0}},
              {{"name", "hits"}, {"type", "int"}, {"default", 0}}}},
            {"defaultState", "Idle"},
            {"states",
             {{{"name", "Idle"},
               {"frames", {flyFrame(0)}},
               {"transitions",
                {{{"to", "Fly"},
                  {"conditions", {{{"parameter", "PLAY"}, {"op", "=="}, {"value", true}}}}},
                 {{"to", "Hot"},
                  {"conditions", {{{"parameter", "heat"}, {"op", ">"}, {"value", 0.5}}}}},
                 {{"to", "Hurt"},
                  {"conditions", {{{"parameter", "hits"}, {"op", ">"}, {"value", 2}}}}}}}},
              {{"name", "Fly"},
               {"frames", fly},
               {"frameRate", 10},
               {"events", {{{"frame", 2}, {"function", "Step"}}}},
               {"transitions",
                {{{"to", "Idle"},
                  {"conditions", {{{"parameter", "PLAY"}, {"op", "!="}, {"value", true}}}}}}}},
              {{"name", "Hot"},
               {"frames", {flyFrame(3)}},
               {"transitions",
                {{{"to", "Idle"},
                  {"conditions", {{{"parameter", "heat"}, {"op", "<"}, {"value", 0.5}}}}}}}},
              {{"name", "Hurt"},
               {"frames", {flyFrame(1), flyFrame(2)}},
               {"frameRate", 10},
               {"loop", false},
               {"transitions",
                {{{"to", "Idle"},
                  {"exitTime", 1.0},
                  {"conditions", {{{"parameter", "hits"}, {"op", "=="}, {"value", 0}}}}}}}},
              {{"name", "Explode"},
               {"frames", explode},
               {"frameRate", 10},
               {"loop", false},
               {"events", {{{"frame", 2}, {"function", "makeDamage"}}}},
               {"onEnd", "destroyProjectileExplode"}}}},
            {"anyState", {{{"to", "Explode"}, {"conditions", {{{"parameter", "EXPLODE"}}}}}}},
        };
    }

    TempFolder content_;
    std::unique_ptr<engine::Harness> harness_;
};

} // namespace enginetest
