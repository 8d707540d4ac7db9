/*
 * Chooses between two captions by the upgrade records of the save, checked again on each update.
 */
#include "screens/TutorialUpgradeCaption.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "screens/I18n.h"

#include <algorithm>

bool TutorialUpgradeCaption::upgradeOwned() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return true;
    const auto& records = gm->PlayerData().ListUpgradePlayerData;
    // A record at level 0 only unlocks its tower, so it does not count.
    return std::any_of(records.begin(), records.end(),
                       [](const UpgradePlayerData& r) { return r.NumUpgrade >= 1; });
}

void TutorialUpgradeCaption::Update() {
    auto* text = gameObject().get<engine::Text>();
    if (!text)
        return;
    const std::string& wanted = I18n::Get(upgradeOwned() ? kUpgradeKey : kSellOnlyKey);
    // Sets the label only when its text differs.
    if (text->text != wanted)
        text->setText(wanted);
}
