#pragma once
// The 2D camera: an orthographic view centred on its object's position. With the default
// size the logical screen (1280 x 720) shows 12.8 x 7.2 world units, so sprites drawn at
// 100 pixels per unit appear at their own size.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 3.6f; ///< half the visible height, world units
    Color background{34, 40, 49, 255};

    void OnEnable() override;
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("orthographicSize", &Camera::orthographicSize)
            .field("background", &Camera::background);
    }
};

} // namespace engine
