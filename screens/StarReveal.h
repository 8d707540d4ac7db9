#pragma once
// The stars of the level-complete popup fill one by one. When the popup shows, the level
// flow has already set each star image to earned or not earned; this component, on the
// star row, leaves the not-earned ones standing as empty slots and makes each earned one,
// in hierarchy order, pop in from nothing with a chime, a beat apart. It changes only the
// stars' scale, never their picture or tint.
//
// Content: on the popup's "StarRow", whose children tagged "Stars" are the three star
// images (and, before them, the empty slot pictures that an earned star fills).
//
//     { "type": "StarReveal" }

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {
class GameObject;
}

class StarReveal : public engine::Component {
public:
    // ---- Tuning ---------------------------------------------------------------------------
    /// Seconds of game time from the popup showing to the first star.
    static constexpr float kFirstDelay = 0.4f;
    /// Seconds between two earned stars.
    static constexpr float kBetweenStars = 0.45f;
    /// Seconds a star takes to pop from nothing to its size (with a small overshoot).
    static constexpr float kPopSeconds = 0.3f;
    /// The chime of each earned star (a clip under content).
    static constexpr const char* kStarSound = "sounds/heart.ogg";
    /// Tag of the star images; the first three count.
    static constexpr const char* kStarsTag = "Stars";
    static constexpr int kStars = 3;

    /// The star images below the row, tagged "Stars", in hierarchy order (at most three).
    std::vector<engine::GameObject*> stars() const;
    /// Whether a star image shows the earned picture.
    static bool earned(const engine::GameObject& star);
    /// Earned stars that have begun to fill since the popup showed.
    int revealed() const { return revealed_; }
    /// Earned stars still to fill.
    int waiting() const { return waiting_; }

    /// When the popup shows (hook): earned stars shrink to nothing and fill in turn.
    void OnEnable() override;
    /// When the popup hides (hook): a reveal in progress ends with every star at its size.
    void OnDisable() override;

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}

private:
    engine::Routine reveal(std::vector<engine::GameObject*> order);
    void showAll();
    engine::RoutineId routine_{};
    bool running_ = false;
    int revealed_ = 0;
    int waiting_ = 0;
};
