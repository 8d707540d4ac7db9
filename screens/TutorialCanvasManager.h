#pragma once
// On the tutorial screen: the two pictures that show the upgrade shop in the player's
// language. At start `imgButtonUpgrades` shows "Tutorial/" + the text of
// "tutorial.image.evolution" (the shop button of the level list) and `imgUpgrades`
// "Tutorial/" + the text of "tutorial.image.upgrade" (the shop itself); each language file
// names its own pictures, which lie in content/art/Tutorial/ as SVG files.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <string>

class TutorialCanvasManager : public engine::Component {
public:
    /// Where the localised pictures lie, and their file type.
    static constexpr const char* kPictureFolder = "art/Tutorial/";
    static constexpr const char* kPictureExtension = ".svg";

    engine::Handle<engine::Image> imgButtonUpgrades; ///< the shop button of the level list
    engine::Handle<engine::Image> imgUpgrades;       ///< the shop panel

    /// The resource path of the picture a language file names under `key`.
    static std::string picturePath(const char* key);

    /// At start: both pictures in the player's language.
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("imgButtonUpgrades", &TutorialCanvasManager::imgButtonUpgrades)
            .field("imgUpgrades", &TutorialCanvasManager::imgUpgrades);
    }
};
