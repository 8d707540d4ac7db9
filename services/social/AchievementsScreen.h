#pragma once
// The local achievements screen: every achievement of AchievementDefinitions in a row of
// "templates/services/AchievementsRow" below "Panel/Rows" - its icon (the locked look while
// locked), title, description and either "Locked" or the unlock date - and a close button.
//
// Template (content/templates/services/Achievements.json): a root with a Canvas, this
// component, "Shade", "Panel" with "Title", "Rows" and "Close".

#include "services/social/AchievementDefinitions.h"
#include "services/social/LocalProfile.h"
#include "services/social/SocialOverlay.h"

class AchievementsScreen : public SocialOverlay {
public:
    static constexpr const char* kRowTemplate = "templates/services/AchievementsRow";
    /// Distance between the tops of two rows, logical px.
    static constexpr float kRowPitch = 124.0f;

    /// Fills the screen (again) with `definitions`, locked or unlocked as in `profile`.
    void Show(const AchievementDefinitions& definitions, const LocalProfile& profile);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { SocialOverlay::reflect(t); }
};
