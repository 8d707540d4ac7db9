/*
 * Turns a click into either a message to the GameManager object or the flip of a stored setting,
 * and keeps a lamp child and the button's picture in step with the result. Start hooks the click
 * and OnDestroy unhooks it. Both the display and the flip read the state through switchedOn, and
 * Update polls it each frame, so a time scale or setting changed elsewhere shows up without any
 * notification.
 */
#include "game/GameManagerButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"

#include <spdlog/spdlog.h>

namespace {
/// The value of a switched setting that is absent from the stored settings.
constexpr int kSettingDefault = 1;
} // namespace

void GameManagerButton::Start() {
    auto* button = gameObject().get<engine::Button>();
    // Without a Button no click is hooked, but Update still runs and the lamp keeps following the
    // state.
    if (!button) {
        spdlog::error("{}: GameManagerButton needs a Button on the same object; add one",
                      describe());
        return;
    }
    // Has to happen before showState, which may overwrite the image's sprite with offSprite.
    if (auto* image = gameObject().get<engine::Image>())
        onSprite_ = image->sprite;
    if (!lamp.empty() && !gameObject().find(lamp))
        spdlog::error("{}: GameManagerButton's lamp \"{}\" is no child of the button; name a "
                      "child path or leave \"lamp\" empty",
                      describe(), lamp);
    listener_ = button->onClick.add([this] { call(); });
    showState();
}

void GameManagerButton::Update() {
    showState();
}

void GameManagerButton::OnDestroy() {
    // The listener captures this, so it must not outlive the component; -1 means Start hooked
    // nothing.
    if (listener_ >= 0)
        if (auto* button = gameObject().get<engine::Button>())
            button->onClick.remove(listener_);
}

bool GameManagerButton::switchedOn() const {
    if (!setting.empty())
        return engine::Engine::current().settings().getInt(setting, kSettingDefault) != 0;
    const float scale = engine::Time::timeScale();
    if (method == kPauseMethod)
        return scale == 0.0f;
    if (method == kDoubleSpeedMethod) {
        if (scale == 2.0f)
            return true;
        // At scale 0 the lamp stays lit if TimeScaleAux is 2 and goes dark if it is 1.
        const GameManager* gm = GameManager::Instance();
        return scale == 0.0f && gm && gm->TimeScaleAux == 2.0f;
    }
    return false;
}

void GameManagerButton::showState() {
    const bool on = switchedOn();
    if (!lamp.empty())
        if (engine::GameObject* l = gameObject().find(lamp); l && l->activeSelf() != on)
            l->setActive(on);
    if (!setting.empty() && !offSprite.empty())
        if (auto* image = gameObject().get<engine::Image>())
            image->sprite = on ? onSprite_ : offSprite;
}

void GameManagerButton::call() const {
    GameManager* gm = GameManager::Instance();
    if (!setting.empty()) {
        engine::Settings& settings = engine::Engine::current().settings();
        // An absent setting counts as on, so its first click stores 0; a stored 5 also becomes 0,
        // and the next click stores 1.
        settings.setInt(setting, switchedOn() ? 0 : 1);
        if (!settings.flush())
            spdlog::error("{}: the setting \"{}\" could not be written to the settings file",
                          describe(), setting);
        if (gm)
            gm->playClick();
        return;
    }
    if (!gm) {
        spdlog::error("{}: no GameManager in the scene for \"{}\"", describe(), method);
        return;
    }
    if (gm->gameObject().sendMessage(method, arg) == 0)
        spdlog::error("{}: GameManager has no operation \"{}\"; use one of the operations its "
                      "type registers",
                      describe(), method);
}
