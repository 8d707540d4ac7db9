/*
 * Multiplies colour by state tint per channel: 200 with tint 128 gives about 100.
 */
#include "engine/ui/UiGraphic.h"

namespace engine {

Color UiGraphic::drawColor() const {
    return {color.r * stateTint_.r / 255.0f, color.g * stateTint_.g / 255.0f,
            color.b * stateTint_.b / 255.0f, color.a * stateTint_.a / 255.0f};
}

} // namespace engine
