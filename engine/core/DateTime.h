// A UTC instant as 100-nanosecond ticks since 0001-01-01T00:00:00Z, years 1 to 9999, with its
// round-trip text form yyyy-MM-ddTHH:mm:ss.fffffffZ. Calendar arithmetic is std::chrono's.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01T00:00:00

    // 0001-01-01T00:00:00Z.
    constexpr DateTime() = default;

    // The instant `ticks` after 0001-01-01, clamped into the supported range.
    static DateTime FromTicks(int64_t ticks);
    // The instant of a calendar date and time of day; empty when a field is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0, int fractionTicks = 0);
    static DateTime UnixEpoch() { return FromTicks(UnixEpochTicks); }
    // The instant of a Unix time reading (seconds since 1970 and nanoseconds past them, as the
    // system clock gives it), truncated to whole ticks and clamped into the supported range. Kept
    // apart, the two fields cover every year; one count of nanoseconds would wrap after 2262.
    static DateTime FromUnixTime(int64_t seconds, int64_t nanoseconds);

    int64_t Ticks() const { return ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Ticks past the whole second, 0 to 9999999.
    int FractionTicks() const;

    // A copy moved by `seconds` (rounded to the nearest tick), clamped into the supported range.
    DateTime AddSeconds(double seconds) const;
    DateTime AddTicks(int64_t delta) const;
    // Time from `earlier` to this instant; negative when `earlier` is later.
    double SecondsSince(DateTime earlier) const;
    double HoursSince(DateTime earlier) const;
    double DaysSince(DateTime earlier) const;
    // Whole seconds since 1970-01-01T00:00:00Z, the fraction dropped toward zero.
    int64_t UnixSeconds() const;

    // yyyy-MM-ddTHH:mm:ss.fffffffZ, always 28 characters.
    std::string ToRoundTripString() const;
    // The same text in `buffer` and a view of it, for writers that keep no string for it.
    using RoundTripBuffer = std::array<char, 64>;
    std::string_view FormatRoundTrip(RoundTripBuffer& buffer) const;
    // Reads yyyy-MM-ddTHH:mm:ss[.fffffff](Z|+hh:mm|-hh:mm); an offset is converted to UTC.
    // Empty for any other text, including impossible dates such as February 30.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

  private:
    explicit constexpr DateTime(int64_t value) : ticks(value) {}

    int64_t ticks = 0;
};

}  // namespace engine
