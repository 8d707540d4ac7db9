#pragma once
// The level behind a win or lose popup. The level flow hides the level object when it shows
// one of those popups, so the popup would stand on an empty screen; this graphic, the
// popup's lowest element, draws that hidden level (GameManager::LevelSelected: ground,
// roads, build sites, decorations, as the attempt's reset left them) through the world
// camera, and the popup's dim and panel are drawn over it, as the settings popup stands over
// the live level.
//
// It draws only while the level object is hidden (a shown level is drawn by the world
// already), and only the pictures that the level itself would draw: the drawables below it
// whose own objects are active, in the world's drawing order (sorting layer, order, then
// creation).
//
// Content: a full-screen element before the popup's "Dim", with
//   { "type": "LevelBackdrop", "raycastTarget": false }

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiGraphic.h"

#include <vector>

namespace engine {
class Drawable;
class GameObject;
} // namespace engine

class LevelBackdrop : public engine::UiGraphic {
public:
    /// Draw phase, called by the canvas: the hidden level, when there is one.
    void drawUi(engine::Renderer& renderer, const engine::UiLayout& layout) override;

    /// The level object drawn now: GameManager's LevelSelected while it is hidden, else
    /// nullptr.
    engine::GameObject* hiddenLevel() const;
    /// The drawables of `level` that it would draw if it were shown, in drawing order.
    static std::vector<engine::Drawable*> drawablesOf(const engine::GameObject& level);
    /// Pictures drawn in the last draw phase (0 when nothing was behind the popup).
    int drawnLastFrame() const { return drawn_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { UiGraphic::reflect(t); }

private:
    int drawn_ = 0;
};
