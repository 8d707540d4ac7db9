#pragma once
// The stage's screen overlay: the lives counter, the pause panel and the quit button.
//
// The lives counter shows the hero's health every frame in the shortest general form (3 as
// "3", 2.5 as "2.5", also 0 and below). Pause() shows the pause panel when it is hidden
// and hides it when shown; while the panel shows, the stage is held (time scale 0: no
// movement, timers, routines or animation) and hiding it gives back the time scale it had
// before. Leaving the scene with the panel shown gives it back too, so the next scene does
// not start frozen.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

#include "engine/ui/Text.h"
#include <string>

class CanvasManager : public engine::Component {
public:
    static constexpr const char* kMenuScene = "main";

    engine::Handle<engine::Text> textLives;         ///< shows the hero's health
    engine::Handle<engine::GameObject> painelPause; ///< the pause panel
    /// The hero's object (with Player); empty: Player::Instance(), as the overlay's template
    /// cannot name the scene's hero.
    engine::Handle<engine::GameObject> player;

    /// The shortest general form of a number: 3 -> "3", 2.5 -> "2.5", -1 -> "-1".
    static std::string livesText(float health);

    /// Every frame: the lives counter.
    void Update() override;
    /// When the scene is left (or the overlay goes): a held stage gets its time scale back.
    void OnDestroy() override;

    /// Shows the pause panel (holding the stage) or hides it (letting it go on).
    void Pause();
    /// Closes the application.
    void Quit();
    /// Loads the main menu (the stage is let go first).
    void BackToMenu();
    /// The stage is held by the pause panel now.
    bool holding() const { return holding_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("textLives", &CanvasManager::textLives)
            .field("painelPause", &CanvasManager::painelPause)
            .field("player", &CanvasManager::player);
        t.method("Pause", &CanvasManager::Pause);
        t.method("Quit", &CanvasManager::Quit);
        t.method("BackToMenu", &CanvasManager::BackToMenu);
    }

private:
    void hold();
    void letGo();

    bool holding_ = false;   ///< the pause panel holds the stage
    float heldScale_ = 1.0f; ///< the time scale before it did
};
