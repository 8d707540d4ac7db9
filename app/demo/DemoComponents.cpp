/*
 * Implements the demo scene's three components and registers them by name. The walker runs as a
 * routine resumed frame by frame, the trigger log reacts to physics callbacks and keeps a count of
 * what is inside, and the click counter combines a tween with a label rewritten on every click.
 * Sprite, animator and label are looked up when needed, and a missing one is skipped.
 */
#include "app/demo/DemoComponents.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenSequence.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace demo {

void DemoWalker::Start() {
    startRoutine(walk());
}

void DemoWalker::face(bool right) {
    if (auto* animator = gameObject().get<engine::Animator>()) {
        animator->setBool("FRONT_RIGHT", right);
        animator->setBool("FRONT_LEFT", !right);
        animator->setBool("walk", true);
    }
}

engine::Routine DemoWalker::walk() {
    bool right = true;
    for (;;) {
        face(right);
        const float target = right ? rightX : leftX;
        auto& position = transform().localPosition;
        // The target is fixed for the whole leg. A walker already at or past it skips the loop,
        // rests and turns round.
        while (right ? position.x < target : position.x > target) {
            const float step = speed * engine::Time::deltaTime();
            // Clamping makes the leg end exactly on the target: at x 3.98 with a step of 0.033 and
            // target 4, the walker lands on 4 and the loop stops.
            position.x =
                right ? std::min(target, position.x + step) : std::max(target, position.x - step);
            co_await engine::NextFrame{};
        }
        co_await engine::WaitSeconds{restSeconds};
        right = !right;
    }
}

void DemoTriggerLog::OnTriggerEnter(engine::Collider2D& other) {
    // Counts contacts instead of setting a flag, so with two colliders inside the tint stays until
    // both have left.
    ++inside_;
    const engine::Vec3 at = other.gameObject().transform.position();
    spdlog::info("demo: {} entered the trigger of {} at ({:.2f}, {:.2f})", other.gameObject().name,
                 gameObject().name, at.x, at.y);
    if (auto* sprite = gameObject().get<engine::SpriteRenderer>())
        sprite->color = insideColor;
}

void DemoTriggerLog::OnTriggerExit(engine::Collider2D& other) {
    // The floor at zero keeps an unmatched exit from making the count negative, which would upset
    // later tint decisions.
    inside_ = std::max(0, inside_ - 1);
    const engine::Vec3 at = other.gameObject().transform.position();
    spdlog::info("demo: {} left the trigger of {} at ({:.2f}, {:.2f})", other.gameObject().name,
                 gameObject().name, at.x, at.y);
    if (inside_ == 0)
        if (auto* sprite = gameObject().get<engine::SpriteRenderer>())
            sprite->color = engine::Color::white();
}

void DemoClickCounter::Start() {
    // Shows the zero count before any click.
    show();
    engine::Engine::current()
        .animation()
        .tweens()
        .start(gameObject())
        .scaleTo(pulseScale, pulseSeconds)
        .ease(engine::Ease::InOutSine)
        .loopYoyo()
        .unscaledTime();
}

void DemoClickCounter::Count() {
    ++clicks_;
    show();
}

void DemoClickCounter::show() {
    if (auto* label = gameObject().getInChildren<engine::Text>())
        label->setText(prefix + std::to_string(clicks_));
}

void registerDemoTypes() {
    auto& r = engine::TypeRegistry::instance();
    // DemoWalker stands for all three types, so they must be registered together. Register them
    // before loading a scene that names them.
    if (r.find("DemoWalker"))
        return;
    r.add<DemoWalker>("DemoWalker");
    r.add<DemoTriggerLog>("DemoTriggerLog");
    r.add<DemoClickCounter>("DemoClickCounter");
}

} // namespace demo
