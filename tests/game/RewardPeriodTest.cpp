/*
 * Checks the waiting time after a reward claim. The end of the period is stored as a text of
 * ticks, then read back at a given moment and judged as waiting, ended, unreadable or too far
 * ahead. Times are built from fixed fields, so the results do not depend on the real clock.
 */
#include "game/RewardPeriod.h"

#include <gtest/gtest.h>

namespace {

using engine::LocalDateTime;
using Verdict = RewardPeriod::Verdict;

LocalDateTime at(int hour, int minute, int second, int day = 25) {
    return LocalDateTime::fromFields(2026, 12, day, hour, minute, second);
}

/// The period claimed at `claim`, read at `claim` + `later` seconds.
RewardPeriod readAfterClaim(const LocalDateTime& claim, double later) {
    const std::string stored = RewardPeriod::EndOfPeriod(claim).ticksText();
    return RewardPeriod::Read(stored, claim.plusSeconds(later));
}

TEST(RewardPeriod, TheButtonCountsTheHoursAndMinutesLeftToTheEndOfTheClaimDay) {
    struct Case {
        LocalDateTime claim;
        double later;
        const char* shown;
    };
    // A claim at 10:00:00 runs until 23:59:59, which leaves 13:59:59 and shows 13:59 because the
    // seconds are dropped; a minute later it shows 13:58. The last case has one second left, so it
    // shows 00:00 and is still waiting.
    const Case cases[] = {
        {at(10, 0, 0), 0.0, "13:59"},    {at(10, 0, 0), 60.0, "13:58"},
        {at(0, 0, 0), 0.0, "23:59"},     {at(0, 0, 1), 0.0, "23:59"},
        {at(12, 30, 0), 0.0, "11:29"},   {at(23, 59, 0), 0.0, "00:00"},
        {at(23, 59, 30), 28.0, "00:00"},
    };
    for (const Case& c : cases) {
        const RewardPeriod p = readAfterClaim(c.claim, c.later);
        EXPECT_EQ(p.verdict, Verdict::waiting) << c.claim.text();
        EXPECT_EQ(p.LeftText(), c.shown) << c.claim.text() << " + " << c.later << " s";
    }
}

TEST(RewardPeriod, EndsInTheFirstMomentAfterTheLastSecondOfTheDay) {
    const LocalDateTime claim = at(10, 0, 0);
    // These seconds lead from 10:00:00 exactly to 23:59:59, which still counts as waiting. A tenth
    // of a second more ends the period.
    EXPECT_EQ(readAfterClaim(claim, 13 * 3600 + 59 * 60 + 59).verdict, Verdict::waiting);
    EXPECT_EQ(readAfterClaim(claim, 13 * 3600 + 59 * 60 + 59.1).verdict, Verdict::ended);
    // A claim half a minute before midnight is ready again about 30 s later (the period
    // ends at 23:59:59).
    EXPECT_EQ(readAfterClaim(at(23, 59, 30), 28.9).verdict, Verdict::waiting);
    EXPECT_EQ(readAfterClaim(at(23, 59, 30), 29.1).verdict, Verdict::ended);
}

TEST(RewardPeriod, HoursNeverExceed23ForAnyClaimOfTheDay) {
    // The first pass, at midnight, has the longest wait of the day, 23:59:59.
    for (int minuteOfDay = 0; minuteOfDay < 24 * 60; minuteOfDay += 7) {
        const RewardPeriod p = readAfterClaim(at(minuteOfDay / 60, minuteOfDay % 60, 0), 0.0);
        ASSERT_EQ(p.verdict, Verdict::waiting);
        EXPECT_LE(std::stoi(p.LeftText().substr(0, 2)), 23) << p.LeftText();
    }
}

TEST(RewardPeriod, AStoredValueThatCannotBeTrustedNeverLocksTheRewardForEver) {
    const LocalDateTime now = at(9, 15, 0);
    for (const char* damaged : {"", "tomorrow", "6390e17", "-5", "12 34"})
        EXPECT_EQ(RewardPeriod::Read(damaged, now).verdict, Verdict::unreadable) << damaged;

    // The clock moved back three days after a claim: the period ends tonight instead.
    const RewardPeriod moved = RewardPeriod::Read(at(23, 59, 59, 28).ticksText(), now);
    // The stored end lies on the 28th while now is the 25th, later than a claim made today could
    // reach. From 09:15:00 to tonight's 23:59:59 are 14:44:59, shown as 14:44.
    EXPECT_EQ(moved.verdict, Verdict::tooFar);
    EXPECT_EQ(moved.end, now.endOfDay());
    EXPECT_EQ(moved.LeftText(), "14:44");
}

} // namespace
