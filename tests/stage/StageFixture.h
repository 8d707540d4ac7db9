#pragma once
// A small stage built in the test: ground, ladders, hazards and the hero from its template,
// stepped headless at 60 frames per second with one physics step per frame.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "stage/Player.h"
#include "stage/StageTypes.h"

#include <gtest/gtest.h>
#include <string>

namespace stagetest {

constexpr const char* kHeroTemplate = "templates/stage/Hero";
constexpr const char* kControlsTemplate = "templates/stage/Controls";
constexpr float kFrame = 1.0f / 60.0f;

class StageFixture : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        registerGameTypes(); // the overlay's texts are translated by the screens' component
        registerStageTypes();
    }
    void TearDown() override { engine::Time::setTimeScale(1.0f); }

    engine::Input& input() { return h.engine().input(); }

    /// A static solid box centred at `center`, tagged and on layer "Ground".
    engine::GameObject* box(const std::string& name, engine::Vec2 center, engine::Vec2 size,
                            const std::string& tag = "plataformas", bool trigger = false) {
        engine::GameObject* o = h.scene().createObject(name);
        o->tag = tag;
        o->transform.setPosition(center);
        auto* c = o->add<engine::BoxCollider2D>();
        c->size = size;
        c->layer = "Ground";
        c->isTrigger = trigger;
        return o;
    }
    /// Ground whose top is at height `top`, from x0 to x1.
    engine::GameObject* ground(float x0, float x1, float top = 0.0f,
                               const std::string& tag = "plataformas") {
        return box("Ground", {(x0 + x1) / 2, top - 0.5f}, {x1 - x0, 1.0f}, tag);
    }
    /// A ladder ("escadas"), a trigger the hero passes through.
    engine::GameObject* ladder(engine::Vec2 center, engine::Vec2 size) {
        return box("Ladder", center, size, "escadas", true);
    }
    /// The hero from its template, feet at `at`, started.
    Player* hero(engine::Vec2 at = {0, 0}) {
        engine::GameObject* o =
            h.scene().instantiate(engine::TemplateRef(kHeroTemplate), engine::Vec3{at, 0});
        Player* p = o->get<Player>();
        h.step();
        return p;
    }
    /// A camera looking at `at`, for screenshots.
    void camera(engine::Vec2 at) {
        engine::GameObject* o = h.scene().createObject("Camera");
        o->transform.setPosition(at);
        o->add<engine::Camera>();
    }
    static engine::Rigidbody2D& body(Player& p) { return *p.get<engine::Rigidbody2D>(); }
    static engine::Animator& animator(Player& p) { return *p.get<engine::Animator>(); }
    static engine::SpriteRenderer& sprite(Player& p) { return *p.get<engine::SpriteRenderer>(); }

    /// Steps until `done` holds (true) or `frames` have passed (false).
    template <class F> bool stepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            h.step();
        }
        return done();
    }
    /// Holds a key for `frames` frames, then lets it go (one more frame).
    void holdKey(engine::Key key, int frames) {
        input().injectKeyDown(key);
        h.step(frames);
        input().injectKeyUp(key);
        h.step();
    }
    // ---- Enemies (built in code, as their templates will be) -----------------------------
    /// An enemy of type T tagged `tag` at `at`: a solid box collider on layer "StageEnemy"
    /// on a kinematic body, and an animator with the hero's controller (its triggers
    /// "idle", "attack", "damage", "death", bool "walk") kept switched off, so the triggers
    /// an enemy sets stay set for the test to read. Started (one frame).
    template <class T>
    T* enemy(const std::string& tag, engine::Vec2 at, const std::string& name = "Enemy") {
        engine::GameObject* o = h.scene().createObject(name);
        o->tag = tag;
        o->transform.setPosition(at);
        auto* box = o->add<engine::BoxCollider2D>();
        box->size = {0.5f, 0.5f};
        box->layer = "StageEnemy";
        o->add<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
        auto* a = o->add<engine::Animator>();
        a->setController("animations/stage/hero");
        a->setEnabled(false);
        T* e = o->add<T>();
        e->movementSpeed = 1.0f;
        h.step();
        return e;
    }
    /// A trigger marker tagged `tag` (an "Edge", an arena marker) on layer "Ground".
    engine::GameObject* marker(const std::string& tag, engine::Vec2 at,
                               engine::Vec2 size = {0.3f, 1.0f}) {
        return box(tag, at, size, tag, true);
    }
    /// Something for enemies to aim at: a solid box tagged `tag` on layer "Player" that
    /// falls nowhere (kinematic).
    engine::GameObject* dummy(engine::Vec2 at, const std::string& tag = "Player") {
        engine::GameObject* o = h.scene().createObject("Dummy");
        o->tag = tag;
        o->transform.setPosition(at);
        auto* c = o->add<engine::BoxCollider2D>();
        c->size = {0.5f, 0.5f};
        c->layer = "Player";
        o->add<engine::Rigidbody2D>()->bodyType = engine::BodyType::Kinematic;
        return o;
    }
    /// Reads and clears a trigger that an enemy set on its (switched-off) animator.
    static bool takeTrigger(engine::Component& c, const std::string& name) {
        engine::Animator* a = c.gameObject().get<engine::Animator>();
        const bool set = a && a->isTriggerSet(name);
        if (set)
            a->resetTrigger(name);
        return set;
    }

    /// A hero standing still on ground at the origin, settled.
    Player* heroOnGround() {
        ground(-6, 6);
        Player* p = hero({0, 0.05f});
        h.step(30);
        return p;
    }
};

} // namespace stagetest
