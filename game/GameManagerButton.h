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
//
// Two extras for the controls that switch something on and off:
//
// - `lamp` names a child (path below this object) that is lit, i.e. shown, exactly while
//   what the button switches is on: for "PauseResumeGame" while the game is paused, for
//   "DoubleSpeed" while the game runs at double speed or is paused from it. The button's
//   own tint is GameManager's business and is left alone.
// - `setting` makes the button a switch of a stored int setting instead of a GameManager
//   operation: 1 is on (also when the setting is absent), 0 off. A click flips it and writes
//   the settings at once; the lamp shows while it is on and the button's picture is
//   `offSprite` while it is off (its own sprite while on).
//
//   { "type": "GameManagerButton", "setting": "screenShake", "lamp": "Tick",
//     "offSprite": "art/ui/button_no_normal.svg" }

#include "engine/core/TypeRegistry.h"

#include <string>

class GameManagerButton : public engine::Component {
public:
    std::string method;    ///< registered operation of GameManager ("ButtonPlayClick")
    int arg = 0;           ///< its argument, for the operations that take an int (others ignore it)
    std::string lamp;      ///< child path shown while the switched state is on; empty: none
    std::string setting;   ///< stored int setting switched by a click; empty: call `method`
    std::string offSprite; ///< picture of the button while `setting` is off; empty: unchanged

    /// The operations whose on-state a lamp follows.
    static constexpr const char* kPauseMethod = "PauseResumeGame";
    static constexpr const char* kDoubleSpeedMethod = "DoubleSpeed";

    /// Start-up: hooks the click of the Button on the same object (an error names the
    /// object when there is none) and lights the lamp for the present state.
    void Start() override;
    /// Every frame: the lamp and the switch's picture follow the state.
    void Update() override;
    void OnDestroy() override;
    /// Calls the operation now, or flips the setting (what a click does).
    void call() const;

    /// True while what this button switches is on (see the file comment); false for a
    /// plain operation.
    bool switchedOn() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("method", &GameManagerButton::method)
            .field("arg", &GameManagerButton::arg)
            .field("lamp", &GameManagerButton::lamp)
            .field("setting", &GameManagerButton::setting)
            .field("offSprite", &GameManagerButton::offSprite);
    }

private:
    void showState();
    int listener_ = -1;
    std::string onSprite_; ///< the image's own picture, shown while the setting is on
};
