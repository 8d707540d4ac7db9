#pragma once
// The range picture of a tower (its child "circleCollider"): a circle picture 10 units
// across at scale 1 (art/shots/range_circle.svg), scaled every frame so that it covers the
// range trigger of the parent object exactly, and placed at the trigger's offset.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"

class DrawnCircle : public engine::Component {
public:
    /// Picture scale per world unit of range radius (the picture is 10 units across).
    static constexpr double kScalePerRadius = 0.2;

    engine::Handle<engine::CircleCollider2D> colliderRoot; ///< the parent's range trigger
    double size = 0.0;                                     ///< kScalePerRadius x the range radius

    /// When the object is created: takes the parent's circle collider, scales the picture
    /// to it and moves it to the collider's offset.
    void Awake() override;
    /// Every frame: follows the range radius.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("colliderRoot", &DrawnCircle::colliderRoot).field("size", &DrawnCircle::size);
    }

private:
    void rescale();
};
