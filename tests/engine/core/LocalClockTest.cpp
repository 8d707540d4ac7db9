/*
 * Checks how LocalDateTime converts between calendar fields, 100-ns tick counts and text, then how
 * LocalClock moves while an engine runs. The clock is set through static calls and keeps its value
 * from one harness to the next, so the last test has to hand it back to the system clock when
 * done.
 */
#include "engine/core/LocalClock.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

namespace {

using engine::LocalClock;
using engine::LocalDateTime;

struct FieldsCase {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
};

TEST(LocalDateTime, CountsTicksFromTheFirstDayOfYearOne) {
    // Known tick counts of the 100-ns calendar (0001-01-01 is 0).
    const FieldsCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1, 1, 2, 0, 0, 0, 864'000'000'000},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
        {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000},
        {2026, 12, 25, 23, 59, 59, 639'338'399'990'000'000},
    };
    for (const FieldsCase& c : cases) {
        const LocalDateTime t =
            LocalDateTime::fromFields(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(t.ticks(), c.ticks) << t.text();
        EXPECT_EQ(t.year(), c.year);
        EXPECT_EQ(t.month(), c.month);
        EXPECT_EQ(t.day(), c.day);
        EXPECT_EQ(t.hour(), c.hour);
        EXPECT_EQ(t.minute(), c.minute);
        EXPECT_EQ(t.second(), c.second);
    }
}

TEST(LocalDateTime, FieldsOutOfRangeRollOverLikeTheCalendar) {
    EXPECT_EQ(LocalDateTime::fromFields(2026, 1, 32).text(), "2026-02-01 00:00:00");
    EXPECT_EQ(LocalDateTime::fromFields(2026, 13, 1).text(), "2027-01-01 00:00:00");
    // Second 60 carries through minute, hour, day, month and year in turn.
    EXPECT_EQ(LocalDateTime::fromFields(2026, 12, 31, 23, 59, 60).text(), "2027-01-01 00:00:00");
    EXPECT_EQ(LocalDateTime::fromFields(2026, 0, 1).text(), "2025-12-01 00:00:00");
}

TEST(LocalDateTime, EndOfDayIsTheLastSecondOfTheSameDay) {
    EXPECT_EQ(LocalDateTime::fromFields(2026, 12, 25, 10).endOfDay().text(), "2026-12-25 23:59:59");
    // A time already at the last second stays where it is.
    EXPECT_EQ(LocalDateTime::fromFields(2026, 12, 25, 23, 59, 59).endOfDay().text(),
              "2026-12-25 23:59:59");
    EXPECT_EQ(LocalDateTime::fromFields(2024, 2, 29).endOfDay().text(), "2024-02-29 23:59:59");
}

TEST(LocalDateTime, ParsesOnlyWholeDecimalTickCountsInTheCalendarsRange) {
    const LocalDateTime t = LocalDateTime::fromFields(2026, 12, 25, 23, 59, 59);
    // An assertion, because the next line dereferences the result.
    ASSERT_TRUE(LocalDateTime::parseTicks(t.ticksText()));
    EXPECT_EQ(*LocalDateTime::parseTicks(t.ticksText()), t);
    // The twenty nines do not fit in 64 bits, while the last text fits but lies one tick past the
    // end of year 9999.
    for (const char* bad : {"", "abc", "12x", " 12", "-1", "1.5", "99999999999999999999",
                            "3155378976000000000"}) // the first tick of year 10000
        EXPECT_FALSE(LocalDateTime::parseTicks(bad)) << bad;
}

TEST(LocalClock, ASetClockRunsOnWithRealSecondsAndCarriesOverToANewEngine) {
    const LocalDateTime start = LocalDateTime::fromFields(2026, 12, 25, 23, 59, 30);
    {
        engine::Harness h;
        LocalClock::set(start);
        h.run(10.0f);
        EXPECT_NEAR(LocalClock::now().secondsSince(start), 10.0, 0.05);
    }
    {
        // The second engine never sets the clock, so the 15 s measured from start are 10 from the
        // first run plus 5 from this one.
        engine::Harness restarted;
        restarted.run(5.0f);
        EXPECT_NEAR(LocalClock::now().secondsSince(start), 15.0, 0.05);
        LocalClock::advance(60.0);
        // 23:59:30 plus 15 s and then 60 s is 00:00:45 on the next day, hence minute 0 and day 26.
        EXPECT_EQ(LocalClock::now().minute(), 0);
        EXPECT_EQ(LocalClock::now().day(), 26);
    }
    LocalClock::useSystemClock();
    EXPECT_FALSE(LocalClock::isSet());
}

} // namespace
