// The tutorial's upgrade page teaches what the player can do at that moment: with a new
// save only selling (and where upgrades come from), once an upgrade is bought the "up".

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "screens/I18n.h"
#include "tests/support/MainScene.h"

#include <gtest/gtest.h>

TEST(TutorialUpgradeCaption, TeachesSellingToANewPlayerAndUpOnceAnUpgradeIsBought) {
    struct Case {
        const char* what;
        std::vector<UpgradePlayerData> owned;
        const char* key;
    };
    const Case cases[] = {
        {"a new save (the first cannon only)", {{0, 0}}, "tutorial.page3.new"},
        {"the second cannon bought", {{0, 1}}, "tutorial.page3"},
        {"another line's upgrade bought", {{0, 0}, {3, 1}}, "tutorial.page3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Harness h;
        startMainScene(h);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        gm->PlayerData().ListUpgradePlayerData = c.owned;
        gm->OpenCloseTutorial(true);
        h.step(2);
        engine::GameObject* caption =
            h.scene().find("Canvas/Tutorial/Popup/Pages/Content/Upgrade/Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->get<engine::Text>()->text, I18n::Get(c.key));
    }
}
