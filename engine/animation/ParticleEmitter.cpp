/*
 * Runs a particle effect out of one fixed pool whose living entries are packed at the front, so
 * moving, emitting and drawing touch just the first alive_ entries. Enabling settles whether
 * positions are world or canvas ones and registers the emitter for updates. Each advance() ages
 * and moves the living first, then adds the due burst and steady emission, so newcomers are drawn
 * once at age zero. draw() derives size and tint from age alone.
 */
#include "engine/animation/ParticleEmitter.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Hard limit of the pool, whatever the content asks for.
constexpr int kMaxPoolSize = 10000;

// Does not clamp t; draw() passes it already limited to 0..1.
Color lerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

bool belowCanvas(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->get<Canvas>())
            return true;
    return false;
}
} // namespace

void ParticleEmitter::fitPool() {
    // Clamped before the cast, since a negative maxParticles would otherwise turn into a huge
    // unsigned size.
    const auto size = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxPoolSize));
    if (pool_.size() == size)
        return;
    pool_.resize(size);
    // Shrinking drops the particles beyond the new end, and alive_ must follow or later loops
    // would index past the pool.
    alive_ = std::min(alive_, size);
}

void ParticleEmitter::Awake() {
    fitPool();
    alive_ = 0;
    // Each emitter its own sequence, so that two effects side by side do not look alike.
    seed_ = 0x9E3779B9u ^ static_cast<std::uint32_t>(gameObject().instanceId()) * 2654435761u;
    // Zero is a fixed point of xorshift: every later number would be zero too.
    if (seed_ == 0)
        seed_ = 1;
}

void ParticleEmitter::OnEnable() {
    // Set before the base class registers the drawable, because screenSpace() answers from this
    // flag. It is sampled only here, so a change of parent counts from the next enable.
    inCanvas_ = belowCanvas(gameObject());
    Drawable::OnEnable();
    if (Engine::exists())
        Engine::current().animation().add(this);
    if (playOnAwake)
        play();
}

void ParticleEmitter::OnDisable() {
    Drawable::OnDisable();
    if (Engine::exists())
        Engine::current().animation().remove(this);
}

void ParticleEmitter::play() {
    emitting_ = true;
    emitted_ = 0.0f;
    pending_ = 0.0f;
    // Assigned rather than added: calling play() twice before the next advance() still gives one
    // burst.
    burstDue_ = std::max(burst, 0);
}

void ParticleEmitter::stop() {
    emitting_ = false;
    burstDue_ = 0;
}

void ParticleEmitter::clear() {
    alive_ = 0;
}

float ParticleEmitter::random01() {
    // xorshift32: small, fast, and the same run after run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result reaches 0 but stays below
    // 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

Vec2 ParticleEmitter::origin() const {
    if (!inCanvas_)
        return transform().position().xy();
    const Vec2 screen = layoutOf(gameObject()).screenRect().center();
    // Screen y points down and particle y up, hence the sign: a centre at (400, 300) pixels
    // becomes (4, -3), and draw() reverses this.
    return {screen.x / kUiPixelsPerUnit, -screen.y / kUiPixelsPerUnit};
}

void ParticleEmitter::emitOne(Vec2 from) {
    if (alive_ >= pool_.size())
        return;
    Particle& p = pool_[alive_++];
    p.position = from;
    p.age = 0.0f;
    // In a canvas the transform's rotation is not used by the layout either.
    const float turn = inCanvas_ ? 0.0f : transform().rotation();
    // With direction 90, spread 30 and no turn, angles run from 75 to just under 105 degrees.
    const float angle = (direction + turn + (random01() - 0.5f) * spread) * kDegToRad;
    const float speed = speedMin + (speedMax - speedMin) * random01();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
}

void ParticleEmitter::emit(int count) {
    // Must precede the early return: an empty pool makes advance() pass a count of 0, and this
    // call is what lets it grow once maxParticles is raised.
    fitPool();
    if (count <= 0 || alive_ >= pool_.size())
        return;
    const Vec2 from = origin();
    for (int i = 0; i < count && alive_ < pool_.size(); ++i)
        emitOne(from);
}

void ParticleEmitter::advance(float dt) {
    if (!(dt > 0))
        return;
    // Move the living; a dead particle takes the place of the last living one.
    for (std::size_t i = 0; i < alive_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= lifetime) {
            // The index stays put, so the particle moved into this slot is still aged and moved in
            // this pass.
            p = pool_[--alive_];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (burstDue_ > 0) {
        emit(burstDue_);
        burstDue_ = 0;
    }
    if (!emitting_)
        return;
    float span = dt;
    if (!loop) {
        // Only the part of the step inside duration emits: with duration 1, emitted_ 0.95 and dt
        // 0.1, span is 0.05.
        span = std::min(dt, std::max(duration - emitted_, 0.0f));
        emitted_ += dt;
        if (emitted_ >= duration)
            emitting_ = false; // the last particles of the run are still emitted below
    }
    // The fraction carries over, so low rates work at any frame rate: 10 per second at 0.016 s
    // adds 0.16 a frame, giving one particle on the seventh with 0.12 left.
    pending_ += std::max(rate, 0.0f) * span;
    if (pending_ < 1.0f)
        return;
    const float whole = std::floor(pending_);
    pending_ -= whole;
    // More than the pool holds would only replace one another: emit what fits.
    emit(static_cast<int>(std::min(whole, static_cast<float>(pool_.size()))));
}

void ParticleEmitter::draw(Renderer& renderer) {
    if (alive_ == 0)
        return;
    // The picture is looked up only when the path changes, not every frame.
    if (sprite != loaded_) {
        loaded_ = sprite;
        picture_ = sprite.empty() ? nullptr : renderer.sprite(sprite);
    }
    if (!picture_ || picture_->width <= 0)
        return;
    const float aspect = static_cast<float>(picture_->height) / picture_->width;
    // Avoids dividing by zero when lifetime is not positive.
    const float life = lifetime > 0 ? lifetime : 1.0f;
    for (std::size_t i = 0; i < alive_; ++i) {
        const Particle& p = pool_[i];
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        const float width = startSize + (endSize - startSize) * t;
        if (width <= 0)
            continue;
        const Color tint = lerpColor(startColor, endColor, t);
        if (inCanvas_) {
            const Vec2 size{width * kUiPixelsPerUnit, width * aspect * kUiPixelsPerUnit};
            const Vec2 centre{p.position.x * kUiPixelsPerUnit, -p.position.y * kUiPixelsPerUnit};
            renderer.drawScreen(*picture_, centre - size * 0.5f, size, tint);
        } else {
            renderer.drawWorld(*picture_, p.position, {width, width * aspect}, {0.5f, 0.5f}, tint,
                               0.0f, false, false);
        }
    }
}

} // namespace engine
