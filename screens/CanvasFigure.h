#pragma once
// Shows a scenery figure of the world on a screen of the user interface (the main menu, the
// level map), where world sprites would be hidden under the canvas. The figure lives in the
// world as everywhere else (its SpriteRenderer and Animator, its collider meeting its tour
// points, ObjectAnimated moving its transform); every frame this component places the
// object's UiRect where the figure stands and shows on its Image the picture its animator
// chose. World units map to kPixelsPerUnit logical pixels, measured from the parent
// object's world position, which lies at the centre of the parent's rectangle: put the
// figures of one screen under one parent placed far from the play field, so its tour
// points meet nothing else.
//
//   { "name": "Guard", "position": [-2, 1, 0], "components": [
//     { "type": "UiRect", "size": [64, 64], "pivot": [0.5, 0.94] },
//     { "type": "Image", "raycastTarget": false },
//     { "type": "SpriteRenderer", "visible": false },   the animator's frames land here
//     { "type": "Animator", "controller": "animations/scenery/guard" },
//     { "type": "CanvasFigure" }, { "type": "ObjectAnimated", ... } ] }

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class CanvasFigure : public engine::Component {
public:
    /// Logical pixels per world unit (the play field's scale).
    static constexpr float kPixelsPerUnit = 100.0f;

    /// When the figure starts: placed and pictured at once.
    void Start() override;
    /// Every frame: follows the figure's world position and picture.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}

private:
    void follow();
};
