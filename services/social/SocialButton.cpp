/*
 * Connects a button's click to an operation named by a string. The name and the SocialManager are
 * both looked up at the click, not at start-up, so a wrong name shows up only as a logged error
 * when the button is pressed.
 */
#include "services/social/SocialButton.h"

#include "engine/ui/Button.h"
#include "services/SocialManager.h"

#include <spdlog/spdlog.h>

void SocialButton::Start() {
    auto* button = gameObject().get<engine::Button>();
    if (!button) {
        spdlog::error("{}: SocialButton needs a Button on the same object; add one", describe());
        return;
    }
    listener_ = button->onClick.add([this] { call(); });
}

// The listener captures this, so it must go before the component does. A listener_ of -1 means
// Start() hooked nothing.
void SocialButton::OnDestroy() {
    if (listener_ >= 0)
        if (auto* button = gameObject().get<engine::Button>())
            button->onClick.remove(listener_);
}

void SocialButton::call() const {
    SocialManager* social = SocialManager::Instance();
    if (!social) {
        spdlog::error("{}: no SocialManager in the scene for \"{}\"; add the \"SocialManager\" "
                      "object to the scene",
                      describe(), method);
        return;
    }
    // A result of 0 is taken to mean that nothing on the object answered to the name.
    if (social->gameObject().sendMessage(method) == 0)
        spdlog::error("{}: SocialManager has no operation \"{}\"; use one of ShowAchievementsUI, "
                      "ShowLeaderboardsUI, ShareAll, rate",
                      describe(), method);
}
