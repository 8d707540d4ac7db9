#pragma once
// The daily reward's period: after a claim the reward waits until the end of that day
// (23:59:59 local time); the end is kept in the stored settings under
// "openedRewardTimeFinal" as the decimal count of 100-ns ticks from 0001-01-01 to that local
// date and time (see engine/core/LocalClock.h). The key is absent while a reward is ready.
//
// RewardPeriod reads that stored text against the local time now and says whether the
// reward is ready and what the reward button shows ("13:59": hours and minutes left).
//
// A stored value that cannot be trusted never locks the reward for ever:
// - text that is not a tick count (a damaged or hand-edited file) is forgotten: the reward
//   is ready;
// - an end more than a day ahead of now (the device's clock was moved back after a claim)
//   is brought back to the end of today: the player waits for tonight's midnight, as after
//   a claim made today, and the stored value is replaced.

#include "engine/core/LocalClock.h"

#include <optional>
#include <string>

struct RewardPeriod {
    /// The longest a period can honestly last: a claim at 00:00:00 waits 23:59:59.
    static constexpr double kLongestSeconds = 24.0 * 60.0 * 60.0;

    /// What the frame check does with the stored value.
    enum class Verdict {
        waiting,    ///< the period runs: show the time left
        ended,      ///< the period is over: the reward is ready, the key is deleted
        unreadable, ///< not a tick count: forgotten like an ended period
        tooFar,     ///< more than a day ahead: the end becomes `end` (today's end) and is stored
    };

    Verdict verdict = Verdict::ended;
    /// The end of the period in force (for waiting and tooFar).
    engine::LocalDateTime end;
    /// Seconds from now to `end` (for waiting and tooFar).
    double secondsLeft = 0.0;

    /// Judges the stored text `stored` at the local time `now`.
    static RewardPeriod Read(const std::string& stored, const engine::LocalDateTime& now);
    /// The end of a period claimed at `now`: that day at 23:59:59.
    static engine::LocalDateTime EndOfPeriod(const engine::LocalDateTime& now) {
        return now.endOfDay();
    }
    /// The hours and minutes parts of `secondsLeft`, each with two digits, joined by ":"
    /// ("13:59"); a part counts whole units, so 13 h 59 min 59 s shows 13:59.
    std::string LeftText() const;
};
