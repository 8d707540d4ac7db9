#include "engine/core/LocalClock.h"

#include "engine/core/Time.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

using namespace std::chrono;

/// 0001-01-01 00:00:00 as a day count of the civil calendar (days before the Unix epoch).
constexpr sys_days kFirstDay = sys_days{year{1} / January / 1};
/// The first tick after 9999-12-31 23:59:59.9999999: the end of the stored range.
constexpr std::int64_t kTicksEnd =
    duration_cast<Ticks>(sys_days{year{10000} / January / 1} - kFirstDay).count();

/// The day and the time of day of a tick count.
struct Split {
    year_month_day date;
    hh_mm_ss<Ticks> time;
};

Split split(std::int64_t ticks) {
    const Ticks t{ticks};
    const sys_days day = kFirstDay + floor<days>(t);
    return {year_month_day{day}, hh_mm_ss<Ticks>{t - floor<days>(t)}};
}

/// A set clock: the local time it read when last looked at, and the engine's real seconds
/// then. A new engine (a restart in a test) counts its real seconds from 0 again, so a
/// smaller reading means "this many seconds since that engine began".
struct SetClock {
    bool set = false;
    LocalDateTime at;
    double unscaledSeen = 0.0;
};

SetClock& setClock() {
    static SetClock c;
    return c;
}

LocalDateTime systemNow() {
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto fraction = duration_cast<Ticks>(now - system_clock::from_time_t(seconds));
    return LocalDateTime::fromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec)
        .plusSeconds(duration<double>(fraction).count());
}

} // namespace

LocalDateTime LocalDateTime::fromFields(int y, int mo, int d, int h, int mi, int s) {
    // Months roll into years first, then days, hours, minutes and seconds add up as counts.
    const int monthIndex = mo - 1;
    const int yearCarry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    // (the calendar types are spelled in full: year, month and day are also members here)
    const year_month_day first{std::chrono::year{y + yearCarry},
                               std::chrono::month{unsigned(monthIndex - yearCarry * 12 + 1)},
                               std::chrono::day{1}};
    const Ticks t = duration_cast<Ticks>(sys_days{first} - kFirstDay) + days{d - 1} + hours{h} +
                    minutes{mi} + seconds{s};
    return LocalDateTime{t.count()};
}

std::optional<LocalDateTime> LocalDateTime::parseTicks(const std::string& text) {
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [last, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc{} || last != end || value < 0 || value >= kTicksEnd)
        return std::nullopt;
    return LocalDateTime{value};
}

int LocalDateTime::year() const {
    return int(split(tickCount).date.year());
}
int LocalDateTime::month() const {
    return int(unsigned(split(tickCount).date.month()));
}
int LocalDateTime::day() const {
    return int(unsigned(split(tickCount).date.day()));
}
int LocalDateTime::hour() const {
    return int(split(tickCount).time.hours().count());
}
int LocalDateTime::minute() const {
    return int(split(tickCount).time.minutes().count());
}
int LocalDateTime::second() const {
    return int(split(tickCount).time.seconds().count());
}

LocalDateTime LocalDateTime::endOfDay() const {
    const Ticks t{tickCount};
    return LocalDateTime{
        duration_cast<Ticks>(floor<days>(t) + hours{23} + minutes{59} + seconds{59}).count()};
}

std::string LocalDateTime::text() const {
    const Split s = split(tickCount);
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u %02d:%02d:%02d", int(s.date.year()),
                  unsigned(s.date.month()), unsigned(s.date.day()), int(s.time.hours().count()),
                  int(s.time.minutes().count()), int(s.time.seconds().count()));
    return out;
}

LocalDateTime LocalDateTime::plusSeconds(double seconds) const {
    return LocalDateTime{tickCount + std::int64_t(seconds * 1e7)};
}

double LocalDateTime::secondsSince(const LocalDateTime& other) const {
    return double(tickCount - other.tickCount) / 1e7;
}

LocalDateTime LocalClock::now() {
    SetClock& c = setClock();
    if (!c.set)
        return systemNow();
    const double unscaled = Time::unscaledTime();
    c.at = c.at.plusSeconds(unscaled >= c.unscaledSeen ? unscaled - c.unscaledSeen : unscaled);
    c.unscaledSeen = unscaled;
    return c.at;
}

void LocalClock::set(const LocalDateTime& t) {
    SetClock& c = setClock();
    c.set = true;
    c.at = t;
    c.unscaledSeen = Time::unscaledTime();
}

void LocalClock::advance(double seconds) {
    set(now().plusSeconds(seconds));
}

void LocalClock::useSystemClock() {
    setClock().set = false;
}

bool LocalClock::isSet() {
    return setClock().set;
}

} // namespace engine
