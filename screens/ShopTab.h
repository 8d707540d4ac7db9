#pragma once
// The header of one tab of the upgrade shop (an object of UpgradeManager.ShopTabList): its
// picture is the tab's Image, switched by UpgradeManager::changeUpgradeTab between
// "shop_tab_n" (closed) and "shop_tab_s" (open), and `TextTitle` is its title label, whose
// colour shows the same. A Button on the header calls changeUpgradeTab with the tab number.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

class ShopTab : public engine::Component {
public:
    engine::Handle<engine::GameObject> ItensUpgrade; ///< the tab's product container (unused)
    engine::Handle<engine::Text> TextTitle;          ///< the tab's title label

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("ItensUpgrade", &ShopTab::ItensUpgrade).field("TextTitle", &ShopTab::TextTitle);
    }
};
