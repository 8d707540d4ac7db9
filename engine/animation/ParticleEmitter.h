#pragma once
// A simple particle effect: small sprites emitted from the object's position at a steady
// rate, flying out in a cone, pulled by gravity, growing or shrinking and changing colour over
// their lifetime. Particles live in world space (they stay where they were emitted when the
// object moves) and are drawn with the emitter's sorting layer and order.
//
//     auto* sparks = get<engine::ParticleEmitter>();
//     sparks->play();    // starts emitting
//     sparks->stop();    // no new particles; the live ones finish their lifetime
//
// The pool of particles is allocated once, with room for maxParticles; nothing is allocated
// per frame. Particles advance in the animation phase with scaled time.

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Drawable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Sprite;

class ParticleEmitter : public Drawable {
public:
    std::string sprite;    ///< picture of one particle; empty: particles are not drawn
    float rate = 10.0f;    ///< particles emitted per second
    float lifetime = 1.0f; ///< seconds a particle lives
    float speedMin = 1.0f; ///< start speed range, world units per second
    float speedMax = 2.0f;
    float direction = 90.0f;           ///< degrees, counter-clockwise from +x (90 is up), plus the
                                       ///< object's rotation
    float spread = 30.0f;              ///< full width of the cone, degrees (360: every direction)
    Vec2 gravity{0.0f, 0.0f};          ///< world units per second², e.g. [0, -9.8]
    float startSize = 0.2f;            ///< width in world units at birth (height keeps the aspect)
    float endSize = 0.0f;              ///< width at the end of life
    Color startColor = Color::white(); ///< tint at birth (0..255, alpha is opacity)
    Color endColor{255, 255, 255, 0};  ///< tint at the end of life
    int maxParticles = 64;             ///< pool size: emission pauses while the pool is full
    bool playOnAwake = true;           ///< play each time the component is enabled
    bool loop = true;                  ///< emit until stopped
    float duration = 1.0f;             ///< seconds of emission when not looping

    /// Starts emitting (from the start of `duration` when not looping).
    void play();
    /// Stops emitting; live particles finish their lifetime.
    void stop();
    /// Removes every live particle at once.
    void clear();
    /// True while emitting.
    bool isPlaying() const { return emitting_; }
    /// Particles alive now.
    int aliveCount() const { return static_cast<int>(alive_); }

    /// Moves the particles on and emits new ones; called by AnimationSystem in the animation
    /// phase with the scaled frame time.
    void advance(float dt);
    void draw(Renderer& renderer) override;

    /// Allocates the pool.
    void Awake() override;
    /// Registers with the animation system and the renderer; plays when playOnAwake.
    void OnEnable() override;
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        Drawable::reflect(t);
        t.field("sprite", &ParticleEmitter::sprite)
            .field("rate", &ParticleEmitter::rate)
            .field("lifetime", &ParticleEmitter::lifetime)
            .field("speedMin", &ParticleEmitter::speedMin)
            .field("speedMax", &ParticleEmitter::speedMax)
            .field("direction", &ParticleEmitter::direction)
            .field("spread", &ParticleEmitter::spread)
            .field("gravity", &ParticleEmitter::gravity)
            .field("startSize", &ParticleEmitter::startSize)
            .field("endSize", &ParticleEmitter::endSize)
            .field("startColor", &ParticleEmitter::startColor)
            .field("endColor", &ParticleEmitter::endColor)
            .field("maxParticles", &ParticleEmitter::maxParticles)
            .field("playOnAwake", &ParticleEmitter::playOnAwake)
            .field("loop", &ParticleEmitter::loop)
            .field("duration", &ParticleEmitter::duration);
    }

private:
    struct Particle {
        Vec2 position{};
        Vec2 velocity{};
        float age = 0.0f;
    };
    void emit();
    float random01();

    std::vector<Particle> pool_; ///< the first alive_ entries are alive
    std::size_t alive_ = 0;
    bool emitting_ = false;
    float emitted_ = 0.0f; ///< seconds of emission so far
    float pending_ = 0.0f; ///< fraction of a particle owed to the next frame
    std::uint32_t seed_ = 0;
    std::string loaded_;
    const Sprite* picture_ = nullptr;
};

} // namespace engine
