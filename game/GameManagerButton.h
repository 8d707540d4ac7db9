#pragma once
// Binds a button of a screen template to an operation of the scene's GameManager. A screen
// template (templates/ui/...) cannot name objects outside itself, so its buttons say which
// GameManager operation they call instead:
//
//   { "type": "Button" }, { "type": "GameManagerButton", "method": "RestartLevel" }
//   { "type": "Button" }, { "type": "GameManagerButton", "method": "ChangePanel", "arg": 1 }
//
// A click of the Button on the same object (only while it is interactable) calls the
// registered operation `method` (with `arg` when it takes an int) on the GameManager object.

#include "engine/core/TypeRegistry.h"

#include <string>

class GameManagerButton : public engine::Component {
public:
    std::string method; ///< registered operation of GameManager ("ButtonPlayClick")
    int arg = 0;        ///< its argument, for the operations that take an int (others ignore it)

    /// Start-up: hooks the click of the Button on the same object (an error names the
    /// object when there is none).
    void Start() override;
    void OnDestroy() override;
    /// Calls the operation now (what a click does).
    void call() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("method", &GameManagerButton::method).field("arg", &GameManagerButton::arg);
    }

private:
    int listener_ = -1;
};
