/*
 * Plays the star row's reveal. Enabling sorts the stars by picture, shrinks the earned ones to
 * zero and hands them to a routine that pops them up in turn. Disabling stops that routine and
 * puts every star back to full size, so no star stays shrunken when a reveal is cut short.
 */
#include "screens/StarReveal.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "services/SoundManager.h"

namespace {
void collectStars(const engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    for (const auto& child : o.children()) {
        if (!child->isLive())
            continue;
        // The cap only stops the adding; the walk goes on through the remaining children.
        if (child->tag == StarReveal::kStarsTag && out.size() < std::size_t(StarReveal::kStars))
            out.push_back(child.get());
        collectStars(*child, out);
    }
}

void setScale(engine::GameObject& o, float k) {
    o.transform.localScale = engine::Vec3{k, k, 1.0f};
}
} // namespace

std::vector<engine::GameObject*> StarReveal::stars() const {
    std::vector<engine::GameObject*> out;
    collectStars(gameObject(), out);
    return out;
}

bool StarReveal::earned(const engine::GameObject& star) {
    const engine::Image* image = star.get<engine::Image>();
    return image && image->sprite == GameManager::kStarEarnedSprite;
}

void StarReveal::OnEnable() {
    std::vector<engine::GameObject*> order;
    for (engine::GameObject* star : stars()) {
        // A tween left from an earlier showing would keep changing the scale set below.
        engine::Tween::killAll(*star);
        if (earned(*star)) {
            setScale(*star, 0.0f);
            order.push_back(star);
        } else {
            setScale(*star, 1.0f); // an empty slot stands from the start
        }
    }
    revealed_ = 0;
    waiting_ = int(order.size());
    running_ = true;
    routine_ = startRoutine(reveal(std::move(order)));
}

void StarReveal::OnDisable() {
    if (running_)
        stopRoutine(routine_);
    running_ = false;
    showAll();
}

void StarReveal::showAll() {
    for (engine::GameObject* star : stars()) {
        engine::Tween::killAll(*star);
        setScale(*star, 1.0f);
    }
    waiting_ = 0;
}

// With three earned stars the pops begin at 0.4, 0.85 and 1.3 seconds. The gap is longer than a
// pop, so one star is full before the next starts.
engine::Routine StarReveal::reveal(std::vector<engine::GameObject*> order) {
    co_await engine::WaitSeconds{kFirstDelay};
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            co_await engine::WaitSeconds{kBetweenStars};
        engine::Tween::scale(*order[i], 1.0f, kPopSeconds).ease(engine::Ease::OutBack);
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySfx(kStarSound);
        ++revealed_;
        --waiting_;
    }
    // Reached only when the reveal ran to its end; OnDisable then has no routine to stop.
    running_ = false;
}
