/*
 * On start, gives two images the pictures that the current language's texts name. Each image is
 * handled separately, so one missing reference is logged and the other picture still appears.
 */
#include "screens/TutorialCanvasManager.h"

#include "engine/core/GameObject.h"
#include "screens/I18n.h"
#include "screens/I18nKeys.h"

#include <spdlog/spdlog.h>

std::string TutorialCanvasManager::picturePath(const char* key) {
    // The text is only the bare file name: "shop" would give "art/Tutorial/shop.svg".
    return std::string(kPictureFolder) + I18n::Get(key) + kPictureExtension;
}

void TutorialCanvasManager::Start() {
    const auto show = [this](const engine::Handle<engine::Image>& image, const char* key,
                             const char* field) {
        if (engine::Image* i = image.get())
            i->setSprite(picturePath(key));
        else
            spdlog::error("{}: TutorialCanvasManager.{} names no Image; the tutorial shows no "
                          "shop picture there",
                          gameObject().path(), field);
    };
    show(imgButtonUpgrades, I18nKeys::TutorialImageEvolution, "imgButtonUpgrades");
    show(imgUpgrades, I18nKeys::TutorialImageUpgrade, "imgUpgrades");
}
