#pragma once
// The intro screen's buttons: play the stage, quit, or go back to the main menu. Bound to
// the buttons' "onClick" in the scene; the game's code does not call them.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Intro : public engine::Component {
public:
    /// Scenes the buttons lead to.
    static constexpr const char* kStageScene = "fase1";
    static constexpr const char* kMenuScene = "main";

    /// Loads the stage "fase1".
    void PlayGame();
    /// Closes the application.
    void QuitGame();
    /// Loads the main menu.
    void BackToMenu();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("PlayGame", &Intro::PlayGame);
        t.method("QuitGame", &Intro::QuitGame);
        t.method("BackToMenu", &Intro::BackToMenu);
    }
};
