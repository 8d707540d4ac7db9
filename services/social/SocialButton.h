#pragma once
// Binds a button of a screen template to an operation of the scene's SocialManager (the
// achievements, leaderboard, share and rate buttons of the main menu). A screen template
// cannot name objects outside itself, so its buttons say which operation they call:
//
//   { "type": "Button" }, { "type": "SocialButton", "method": "ShowAchievementsUI" }
//
// A click of the Button on the same object (only while it is interactable) calls the
// registered operation `method` on the SocialManager object.

#include "engine/core/TypeRegistry.h"

#include <string>

class SocialButton : public engine::Component {
public:
    std::string method; ///< registered operation of SocialManager ("ShareAll")

    /// Start-up: hooks the click of the Button on the same object (an error names the
    /// object when there is none).
    void Start() override;
    void OnDestroy() override;
    /// Calls the operation now (what a click does).
    void call() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("method", &SocialButton::method);
    }

private:
    int listener_ = -1;
};
