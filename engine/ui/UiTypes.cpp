/*
 * Adds the canvas, layout, control and text components to the type registry, each under a string
 * name; that string is the key, so changing one changes what the type is registered as.
 */
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WorldText.h"

namespace engine {

void registerUiTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<ScrollView>("ScrollView");
    r.add<WorldText>("WorldText");
}

} // namespace engine
