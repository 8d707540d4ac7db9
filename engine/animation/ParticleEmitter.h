#pragma once
// A simple particle effect: small sprites emitted from the object's position at a steady
// rate (and in bursts), flying out in a cone, pulled by gravity, growing or shrinking and
// changing colour over their lifetime. Particles live in world space (they stay where they
// were emitted when the object moves) and are drawn with the emitter's sorting layer and
// order, through the renderer.
//
//     auto* sparks = get<engine::ParticleEmitter>();
//     sparks->play();    // starts emitting (and emits its burst)
//     sparks->stop();    // no new particles; the live ones finish their lifetime
//     sparks->emit(12);  // a burst of 12 at once, playing or not
//
// Inside a user-interface canvas (the spell bar's readiness sparkles) the emitter works on
// the screen instead: particles start at the centre of its element's rectangle and are drawn
// after the world, on top of the canvas they belong to (screen-space drawables sort by
// sortingLayer, order, then creation, and the canvas registers before its children); one
// world unit of size, speed or gravity is kUiPixelsPerUnit logical pixels there, as in the
// world seen through the default camera.
//
// The pool of particles is allocated once, with room for maxParticles (again only when that
// changes); nothing is allocated per frame. Particles advance in the animation phase with scaled
// time, so a paused game freezes them and double speed doubles them (unscaledTime: real time
// instead).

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
    /// Logical pixels per world unit for an emitter inside a canvas.
    static constexpr float kUiPixelsPerUnit = 100.0f;

    std::string sprite;    ///< picture of one particle; empty: particles are not drawn
    float rate = 10.0f;    ///< particles emitted per second while playing (0: bursts only)
    int burst = 0;         ///< particles emitted at once each time play() starts the effect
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
                                       ///< (a change takes effect at the next emission)
    bool playOnAwake = true;           ///< play each time the component is enabled
    bool loop = true;                  ///< emit until stopped
    float duration = 1.0f;             ///< seconds of emission when not looping
    bool unscaledTime = false;         ///< advance with real time: plays on while paused

    /// Starts emitting (from the start of `duration` when not looping); the burst is
    /// emitted in the next animation phase.
    void play();
    /// Stops emitting; live particles finish their lifetime.
    void stop();
    /// Removes every live particle at once.
    void clear();
    /// Emits `count` particles now (as many as the pool has room for), playing or not.
    void emit(int count);
    /// True while emitting.
    bool isPlaying() const { return emitting_; }
    /// Particles alive now.
    int aliveCount() const { return static_cast<int>(alive_); }
    /// True when the emitter lies inside a user-interface canvas (works on the screen).
    bool inCanvas() const { return inCanvas_; }

    /// Moves the particles on and emits new ones; called by AnimationSystem in the animation
    /// phase with the scaled frame time (or the unscaled one).
    void advance(float dt);
    bool screenSpace() const override { return inCanvas_; }
    void draw(Renderer& renderer) override;

    /// Allocates the pool and seeds the emitter's own random sequence.
    void Awake() override;
    /// Registers with the animation system and the renderer; plays when playOnAwake.
    void OnEnable() override;
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        Drawable::reflect(t);
        t.field("sprite", &ParticleEmitter::sprite)
            .field("rate", &ParticleEmitter::rate)
            .field("burst", &ParticleEmitter::burst)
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
            .field("duration", &ParticleEmitter::duration)
            .field("unscaledTime", &ParticleEmitter::unscaledTime);
        t.method("Play", &ParticleEmitter::play)
            .method("Stop", &ParticleEmitter::stop)
            .method("Emit", &ParticleEmitter::emit);
    }

private:
    struct Particle {
        Vec2 position{}; ///< world units, or (in a canvas) screen px / kUiPixelsPerUnit, y up
        Vec2 velocity{};
        float age = 0.0f;
    };
    /// Where new particles start, in the units of Particle::position.
    Vec2 origin() const;
    /// Sizes the pool to maxParticles (within kMaxPoolSize).
    void fitPool();
    void emitOne(Vec2 from);
    float random01();

    std::vector<Particle> pool_; ///< the first alive_ entries are alive
    std::size_t alive_ = 0;
    bool emitting_ = false;
    bool inCanvas_ = false;
    int burstDue_ = 0;     ///< particles of a burst still to emit at the next advance
    float emitted_ = 0.0f; ///< seconds of emission so far
    float pending_ = 0.0f; ///< fraction of a particle owed to the next frame
    std::uint32_t seed_ = 0;
    std::string loaded_;
    const Sprite* picture_ = nullptr;
};

} // namespace engine
