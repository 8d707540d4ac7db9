#pragma once
// The caption of the tutorial's upgrade page says what the player can do now: a player who
// owns no upgrade yet (a new save) can only sell a tower, so the page says that and where
// upgrades come from; once a shop purchase makes "up" possible it teaches "up".
//
//   { "type": "I18nTextTranslator", "TextId": "tutorial.page3" },
//   { "type": "TutorialUpgradeCaption" }      (on the same object as the caption's Text)

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class TutorialUpgradeCaption : public engine::Component {
public:
    /// The caption once an upgrade is owned, and before.
    static constexpr const char* kUpgradeKey = "tutorial.page3";
    static constexpr const char* kSellOnlyKey = "tutorial.page3.new";

    /// Every frame while the tutorial is shown (after the translator's start): puts the
    /// caption that fits the save in the label.
    void Update() override;

    /// Whether the save owns an upgrade, so a built tower offers "up".
    static bool upgradeOwned();

    template <class T> static void reflect(engine::TypeBuilder<T>& /*t*/) {}
};
