#pragma once
// The local leaderboard screen: the player's best score in every played level, one row of
// "templates/services/LeaderboardRow" each below "Panel/Rows" (two columns, level order),
// the total of them at "Panel/Total/Score", a note "Panel/Empty" when no level was played
// yet, and a close button.
//
// Template (content/templates/services/Leaderboard.json): a root with a Canvas, this
// component, "Shade", "Panel" with "Title", "Rows", "Total" (children "Label", "Score"),
// "Empty" and "Close".

#include "services/social/LeaderboardRow.h"
#include "services/social/SocialOverlay.h"

#include <vector>

class LeaderboardScreen : public SocialOverlay {
public:
    static constexpr const char* kRowTemplate = "templates/services/LeaderboardRow";
    /// Rows per column, and the distances between rows and columns, logical px.
    static constexpr int kRowsPerColumn = 8;
    static constexpr float kRowPitch = 42.0f;
    static constexpr float kColumnPitch = 336.0f;

    /// Fills the screen (again) with `rows`.
    void Show(const std::vector<LeaderboardRow>& rows);
    /// The total shown: the sum of the rows' scores.
    static long Total(const std::vector<LeaderboardRow>& rows);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { SocialOverlay::reflect(t); }
};
