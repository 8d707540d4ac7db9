#include "engine/render/ParallaxLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

/// Extra tiles drawn beyond those that just cover the view, on each side.
constexpr int kSpareTiles = 1;
/// Logical pixels each copy reaches over its neighbours on either side: a tile drawn at a
/// fraction of a pixel can come out a pixel short, which would show as a seam.
constexpr float kSeamOverlapPx = 1.0f;

/// The layers enabled now, in the order they were enabled.
std::vector<ParallaxLayer*>& enabledLayers() {
    static std::vector<ParallaxLayer*> layers;
    return layers;
}

} // namespace

void ParallaxLayer::OnEnable() {
    Drawable::OnEnable();
    auto& layers = enabledLayers();
    if (std::find(layers.begin(), layers.end(), this) == layers.end())
        layers.push_back(this);
}

void ParallaxLayer::OnDisable() {
    Drawable::OnDisable();
    std::erase(enabledLayers(), this);
}

void ParallaxLayer::Start() {
    origin_ = transform().position().xy();
    cameraOrigin_ = Engine::current().renderer().cameraCenter();
    started_ = true;
    if (const SpriteRenderer* sprite = get<SpriteRenderer>())
        followSpriteOrder(*sprite);
    startRoutine(run());
}

Routine ParallaxLayer::run() {
    for (;;) {
        co_await NextFrame{};
        if (isActiveAndEnabled())
            place();
    }
}

void ParallaxLayer::placeAll() {
    // A copy: placing moves objects, which does not change the list, but stay safe.
    const std::vector<ParallaxLayer*> layers = enabledLayers();
    for (ParallaxLayer* layer : layers)
        if (layer->isLive() && layer->isActiveAndEnabled())
            layer->place();
}

float ParallaxLayer::tileWidth() {
    SpriteRenderer* sprite = get<SpriteRenderer>();
    Vec2 min, max;
    if (!sprite || !sprite->worldBounds(min, max))
        return 0.0f;
    return max.x - min.x;
}

void ParallaxLayer::followSpriteOrder(const SpriteRenderer& sprite) {
    sortingLayer = sprite.sortingLayer;
    order = sprite.order;
}

void ParallaxLayer::place() {
    if (!started_ || !Engine::exists())
        return;
    const Renderer& r = Engine::current().renderer();
    if (!r.camera())
        return;
    const Vec2 camera = r.cameraCenter();
    Vec2 at = origin_ + (camera - cameraOrigin_) * (1.0f - factor);
    if (const SpriteRenderer* sprite = get<SpriteRenderer>())
        followSpriteOrder(*sprite);
    if (repeatX) {
        if (const float w = tileWidth(); w > 0.0f) {
            // The tile on the object is kept within half a tile of the camera's centre.
            const SpriteRenderer* sprite = get<SpriteRenderer>();
            const float centre = at.x + (0.5f - sprite->pivot.x) * w;
            at.x += std::round((camera.x - centre) / w) * w;
        }
    }
    const Vec3 now = transform().position();
    if (now.x != at.x || now.y != at.y)
        transform().setPosition(Vec3{at, now.z});
}

void ParallaxLayer::draw(Renderer& r) {
    if (!repeatX)
        return;
    SpriteRenderer* sprite = get<SpriteRenderer>();
    if (!sprite || !sprite->visible || !sprite->isActiveAndEnabled())
        return;
    const Sprite* picture = sprite->picture();
    const float w = tileWidth();
    if (!picture || !(w > 0.0f))
        return;
    const float halfView = float(r.logicalWidth()) * 0.5f / r.pixelsPerUnit();
    const int tiles = int(std::ceil(halfView / w)) + kSpareTiles;
    const Vec3 scale = transform().lossyScale();
    const float overlap = kSeamOverlapPx / r.pixelsPerUnit();
    // Wider by the overlap on both sides, about the same middle.
    const float sign = scale.x < 0.0f ? -1.0f : 1.0f;
    const Vec2 size{picture->worldSize().x * scale.x + sign * 2.0f * overlap,
                    picture->worldSize().y * scale.y};
    const Vec2 at = transform().position().xy();
    const float shift = overlap * (2.0f * sprite->pivot.x - 1.0f);
    for (int i = -tiles; i <= tiles; ++i)
        if (i != 0)
            r.drawWorld(*picture, {at.x + float(i) * w + shift, at.y}, size, sprite->pivot,
                        sprite->color, transform().rotation(), sprite->flipX, sprite->flipY);
}

} // namespace engine
