#pragma once
// The closing scene's buttons: back to the main menu, or quit. Bound to the buttons'
// "onClick" in the scene "end".

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class StageEnd : public engine::Component {
public:
    static constexpr const char* kMenuScene = "main";

    /// Loads the main menu.
    void BackToMenu();
    /// Closes the application.
    void Quit();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("BackToMenu", &StageEnd::BackToMenu);
        t.method("Quit", &StageEnd::Quit);
    }
};
