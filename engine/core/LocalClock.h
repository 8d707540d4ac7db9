#pragma once
// The local wall clock: the date and time of day the device shows, with no time zone. The
// daily reward and the reminders read it; nothing else of the game does (game time is
// engine/core/Time.h).
//
// Tests and tools set it: LocalClock::set(t) makes "now" t at that moment and lets it run on
// with the engine's real (unscaled) seconds, so a harness that runs 31 s of frames moves the
// clock 31 s (a new engine, as in a restart, carries on from where the last one left it);
// advance() jumps ahead without running frames. useSystemClock() goes back to the device's
// clock.
//
// A moment is a count of 100-nanosecond ticks from 0001-01-01 00:00:00 (proleptic
// Gregorian calendar) to the local date and time, the form the stored settings keep:
//
//   engine::LocalDateTime t = engine::LocalDateTime::fromFields(2026, 12, 25, 10, 0, 0);
//   std::int64_t ticks = t.ticks();          // 639337896000000000
//   engine::LocalDateTime back = engine::LocalDateTime::fromTicks(ticks);

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// 100-nanosecond ticks.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A local date and time of day (no time zone), to the tick.
struct LocalDateTime {
    /// Ticks from 0001-01-01 00:00:00.
    std::int64_t tickCount = 0;

    /// From calendar fields; fields out of range roll over as the calendar does (day 32 of
    /// January is 1 February, second 60 is the next minute).
    static LocalDateTime fromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                    int second = 0);
    static LocalDateTime fromTicks(std::int64_t ticks) { return LocalDateTime{ticks}; }
    /// Parses the stored form (decimal ticks). Empty when the text is not a whole decimal
    /// number, or lies before 0001-01-01 or after 9999-12-31 23:59:59.
    static std::optional<LocalDateTime> parseTicks(const std::string& text);

    std::int64_t ticks() const { return tickCount; }
    /// The stored form: the decimal text of ticks().
    std::string ticksText() const { return std::to_string(tickCount); }

    int year() const;
    int month() const; ///< 1..12
    int day() const;   ///< 1..31
    int hour() const;  ///< 0..23
    int minute() const;
    int second() const;
    /// The same day at 23:59:59.
    LocalDateTime endOfDay() const;
    /// "2026-12-25 10:00:00".
    std::string text() const;

    LocalDateTime plusSeconds(double seconds) const;
    /// this - other, in seconds.
    double secondsSince(const LocalDateTime& other) const;

    auto operator<=>(const LocalDateTime&) const = default;
};

class LocalClock {
public:
    /// The local date and time now: the device's clock, or the time set by set().
    static LocalDateTime now();
    /// From now on the clock reads `t`, running on with the engine's real seconds.
    static void set(const LocalDateTime& t);
    /// Moves a set clock ahead by `seconds` (a clock on the device's time is set first).
    static void advance(double seconds);
    /// Back to the device's clock.
    static void useSystemClock();
    /// True while the clock is set.
    static bool isSet();
};

} // namespace engine
