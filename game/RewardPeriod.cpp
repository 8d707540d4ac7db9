/*
 * Judges the stored end of the waiting period against the current time and turns the remaining
 * seconds into a clock text. LeftText() uses only secondsLeft, so Read() has to fill it first.
 */
#include "game/RewardPeriod.h"

#include "game/GameManager.h"

RewardPeriod RewardPeriod::Read(const std::string& stored, const engine::LocalDateTime& now) {
    RewardPeriod p;
    const std::optional<engine::LocalDateTime> end = engine::LocalDateTime::parseTicks(stored);
    if (!end) {
        p.verdict = Verdict::unreadable;
        return p;
    }
    p.end = *end;
    p.secondsLeft = end->secondsSince(now);
    // "Below 0 minutes": any time past the end, however little.
    if (p.secondsLeft < 0.0) {
        p.verdict = Verdict::ended;
    } else if (p.secondsLeft > kLongestSeconds) {
        // Exactly kLongestSeconds still counts as waiting. Past it, end and secondsLeft are both
        // replaced so that they agree.
        p.verdict = Verdict::tooFar;
        p.end = EndOfPeriod(now);
        p.secondsLeft = p.end.secondsSince(now);
    } else {
        p.verdict = Verdict::waiting;
    }
    return p;
}

std::string RewardPeriod::LeftText() const {
    // An ended period keeps its negative seconds, which count as 0 here. 3725 seconds give 1 hour
    // and 62 % 60 = 2 minutes: "01:02".
    const long long whole = secondsLeft > 0.0 ? (long long)(secondsLeft) : 0;
    const int hours = int((whole / 3600) % 24);
    const int minutes = int((whole / 60) % 60);
    return GameManager::LeadingZero(hours) + ":" + GameManager::LeadingZero(minutes);
}
