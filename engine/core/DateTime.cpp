/*
 * Converts a tick count to and from calendar fields, Unix time and round-trip text. The code here
 * clamps or checks a count to 0..MaxTicks before storing it, and the getters depend on that,
 * because plain division and remainder split only a non-negative count correctly. Parsing reads
 * the fields, lets FromParts check them against the calendar, then subtracts the UTC offset.
 * Formatting goes the other way, through the getters into a buffer the caller owns.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
// Days from 0001-01-01 to 1970-01-01, the epoch of std::chrono's system clock.
constexpr int64_t DaysBeforeUnixEpoch = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

// Tick 0 becomes day -719162 on the chrono scale and UnixEpochTicks becomes day 0. The division
// must act on a non-negative count, since it would round a negative one toward zero into the wrong
// day.
year_month_day CivilDate(int64_t ticks) {
    return year_month_day{sys_days{days{ticks / DateTime::TicksPerDay - DaysBeforeUnixEpoch}}};
}

int64_t TickOfDay(int64_t ticks) {
    return ticks % DateTime::TicksPerDay;
}

// Reads exactly `count` decimal digits at `pos`; no sign, no spaces.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value) {
    if (pos + count > text.size()) return false;
    // The callers ask for at most 7 digits, which an int holds without overflow. After a failure
    // the value may be left with the digits read so far.
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool HasChar(std::string_view text, size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

// Reads the UTC designator at `pos` as an offset in minutes east of UTC: "Z" or "+hh:mm"/"-hh:mm",
// which must end the text.
std::optional<int> ReadOffsetMinutes(std::string_view text, size_t pos) {
    if (HasChar(text, pos, 'Z')) {
        if (text.size() != pos + 1) return std::nullopt;
        return 0;
    }
    if (!HasChar(text, pos, '+') && !HasChar(text, pos, '-')) return std::nullopt;
    int hours = 0, minutes = 0;
    // A sign and hh:mm take exactly 6 characters, so the size test rejects both short and trailing
    // text.
    if (text.size() != pos + 6 || !ReadDigits(text, pos + 1, 2, hours) ||
        !HasChar(text, pos + 3, ':') || !ReadDigits(text, pos + 4, 2, minutes)) {
        return std::nullopt;
    }
    // The limit applies to the total, not the hours alone: +14:00 gives 840 and passes, +14:01
    // gives 841 and fails. -05:30 comes out as -330.
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return std::nullopt;
    int total = hours * 60 + minutes;
    return text[pos] == '-' ? -total : total;
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) {
    return DateTime(std::clamp<int64_t>(ticks, 0, MaxTicks));
}

DateTime DateTime::FromUnixTime(int64_t seconds, int64_t nanoseconds) {
    // Bounds in whole seconds first, so the scaling to ticks below cannot overflow.
    constexpr int64_t FirstSecond = -UnixEpochTicks / TicksPerSecond;
    constexpr int64_t LastSecond = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
    if (seconds < FirstSecond) return DateTime(0);
    if (seconds > LastSecond) return DateTime(MaxTicks);
    // The fraction counts forward from the whole second even before 1970: -1 s with 500,000,000 ns
    // is half a second before the epoch. The clamp keeps it at 9,999,999 ticks or less, so it
    // cannot spill into the next second.
    const int64_t fraction = std::clamp<int64_t>(nanoseconds, 0, 999'999'999) / 100;
    return FromTicks(UnixEpochTicks + seconds * TicksPerSecond + fraction);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int fractionTicks) {
    // Ranges are tested before the chrono types are built, because their month and day are
    // specified only for values up to 255.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    if (fractionTicks < 0 || fractionTicks >= TicksPerSecond) return std::nullopt;
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    // Day 31 passes the range test in any month; ok() applies month lengths and leap years, so
    // 2023-02-29 is empty while 2024-02-29 is kept.
    if (!date.ok()) return std::nullopt;
    int64_t dayNumber = sys_days{date}.time_since_epoch().count() + DaysBeforeUnixEpoch;
    return DateTime(dayNumber * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
                    second * TicksPerSecond + fractionTicks);
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).day()));
}
int DateTime::Hour() const {
    return static_cast<int>(TickOfDay(ticks) / TicksPerHour);
}
int DateTime::Minute() const {
    return static_cast<int>(TickOfDay(ticks) % TicksPerHour / TicksPerMinute);
}
int DateTime::Second() const {
    // A day is a whole number of minutes, so the day part need not be removed first.
    return static_cast<int>(ticks % TicksPerMinute / TicksPerSecond);
}
int DateTime::FractionTicks() const {
    return static_cast<int>(ticks % TicksPerSecond);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN passes through a clamp, and rounding it gives an unspecified integer.
    if (std::isnan(seconds)) return *this;
    // Saturate before converting, so huge spans cannot overflow the tick count.
    double delta = std::clamp(seconds * TicksPerSecond, -static_cast<double>(MaxTicks),
                              static_cast<double>(MaxTicks));
    // As a double, MaxTicks rounds up by one tick, so delta may lie just outside the range;
    // AddTicks makes the exact cut.
    return AddTicks(std::llround(delta));
}

DateTime DateTime::AddTicks(int64_t delta) const {
    // Both tests compare delta with the room left instead of adding first, so even the extreme
    // int64_t values cannot overflow.
    if (delta > MaxTicks - ticks) return DateTime(MaxTicks);
    if (delta < -ticks) return DateTime(0);
    return DateTime(ticks + delta);
}

double DateTime::SecondsSince(DateTime earlier) const {
    // The subtraction is exact in integers; only the result is rounded, once a span passes 2^53
    // ticks, about 28 years.
    return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
}

double DateTime::HoursSince(DateTime earlier) const {
    return SecondsSince(earlier) / 3600.0;
}

double DateTime::DaysSince(DateTime earlier) const {
    return SecondsSince(earlier) / 86400.0;
}

int64_t DateTime::UnixSeconds() const {
    // Half a second before the epoch and half a second after it both give 0.
    return (ticks - UnixEpochTicks) / TicksPerSecond;
}

std::string DateTime::ToRoundTripString() const {
    RoundTripBuffer buffer;
    return std::string(FormatRoundTrip(buffer));
}

std::string_view DateTime::FormatRoundTrip(RoundTripBuffer& buffer) const {
    // The buffer has room for any int the compiler imagines in each field.
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%07dZ", Year(),
                      Month(), Day(), Hour(), Minute(), Second(), FractionTicks());
    // The view points into the caller's buffer and is valid only as long as that is unchanged. The
    // limits turn a negative snprintf result into an empty view and keep the length within the
    // buffer.
    return {buffer.data(), std::min(static_cast<size_t>(std::max(length, 0)), buffer.size() - 1)};
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    bool isDateTime = ReadDigits(text, 0, 4, year) && HasChar(text, 4, '-') &&
                      ReadDigits(text, 5, 2, month) && HasChar(text, 7, '-') &&
                      ReadDigits(text, 8, 2, day) && HasChar(text, 10, 'T') &&
                      ReadDigits(text, 11, 2, hour) && HasChar(text, 13, ':') &&
                      ReadDigits(text, 14, 2, minute) && HasChar(text, 16, ':') &&
                      ReadDigits(text, 17, 2, second);
    if (!isDateTime) return std::nullopt;
    size_t pos = 19;
    if (HasChar(text, pos, '.')) {
        // The fraction may be absent, but when present it has exactly 7 digits, so it is already a
        // tick count and needs no scaling.
        if (!ReadDigits(text, pos + 1, 7, fraction)) return std::nullopt;
        pos += 8;
    }
    std::optional<int> offsetMinutes = ReadOffsetMinutes(text, pos);
    std::optional<DateTime> local = FromParts(year, month, day, hour, minute, second, fraction);
    if (!offsetMinutes || !local) return std::nullopt;
    // Local time = UTC + offset; an instant pushed out of the supported range is rejected.
    int64_t utc = local->ticks - *offsetMinutes * TicksPerMinute;
    // The constructor does not clamp, so the range is tested first: 0001-01-01T00:30:00+01:00
    // would lie 30 minutes before tick 0.
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    return DateTime(utc);
}

}  // namespace engine
