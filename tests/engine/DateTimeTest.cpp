/*
 * Checks that DateTime behaves as a count of 100-nanosecond ticks, from 0 at the start of year 1
 * to MaxTicks at the end of 9999. The tests build instants from calendar fields, raw ticks, Unix
 * time or text, then read them back through another of these forms, so an error on one side shows
 * as a mismatch. Out-of-range input is treated in two ways: FromParts and ParseRoundTrip return an
 * empty optional, while arithmetic, FromTicks and FromUnixTime clamp to the nearest end. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"

namespace engine {
namespace {

// Builds an instant from fields the caller expects to be valid. ASSERT macros cannot be used in a
// function that returns a value, so a refusal is reported by EXPECT_TRUE and a default DateTime
// stands in, which spares the caller from reading an empty optional.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
            int fraction = 0) {
    std::optional<DateTime> value =
        DateTime::FromParts(year, month, day, hour, minute, second, fraction);
    EXPECT_TRUE(value) << year << "-" << month << "-" << day;
    return value.value_or(DateTime());
}

TEST(DateTimeTest, TicksMatchTheCalendar) {
    EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(At(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 9'999'999).Ticks(), DateTime::MaxTicks);
    // 2000 is a leap year, 1900 is not.
    EXPECT_EQ(At(2000, 3, 1).Ticks() - At(2000, 2, 28).Ticks(), 2 * DateTime::TicksPerDay);
    // With no 29 February in 1900 the two dates are one day apart, against two days in 2000, so
    // this catches a rule that looks at divisibility by 4 alone.
    EXPECT_EQ(At(1900, 3, 1).Ticks() - At(1900, 2, 28).Ticks(), DateTime::TicksPerDay);
    EXPECT_EQ(At(2024, 5, 1, 10, 20, 30).UnixSeconds(), 1714558830);
}

TEST(DateTimeTest, FieldsReadBackFromTicks) {
    // Each field has a different value, so two accessors that were swapped could not pass. The
    // leap day also tests the month and day split.
    DateTime value = At(2024, 2, 29, 23, 58, 7, 1234567);
    EXPECT_EQ(value.Year(), 2024);
    EXPECT_EQ(value.Month(), 2);
    EXPECT_EQ(value.Day(), 29);
    EXPECT_EQ(value.Hour(), 23);
    EXPECT_EQ(value.Minute(), 58);
    EXPECT_EQ(value.Second(), 7);
    EXPECT_EQ(value.FractionTicks(), 1234567);
}

TEST(DateTimeTest, FromPartsRejectsImpossibleFields) {
    struct Case {
        int year, month, day, hour, minute, second, fraction;
    };
    // A row breaks one field and keeps the rest valid, so the refusal can be traced to that field.
    // Several sit just past a limit: a fraction of 10'000'000 ticks would be a whole second, and
    // it must be refused, not carried.
    const Case cases[] = {
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},
        {2024, 2, 30, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},  {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 10'000'000},
        {2024, 1, 1, -1, 0, 0, 0}, {2024, 1, 1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(
            DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.fraction))
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second << "." << c.fraction;
    }
}

TEST(DateTimeTest, ArithmeticAndDifferences) {
    DateTime start = At(2024, 12, 31, 23, 59, 59);
    // 23:59:59 plus 1.5 seconds carries through every field up to the year and leaves half a
    // second, 5'000'000 ticks.
    DateTime later = start.AddSeconds(1.5);
    EXPECT_EQ(later.ToRoundTripString(), "2025-01-01T00:00:00.5000000Z");
    EXPECT_DOUBLE_EQ(later.SecondsSince(start), 1.5);
    EXPECT_DOUBLE_EQ(start.SecondsSince(later), -1.5);
    EXPECT_DOUBLE_EQ(start.AddSeconds(36 * 3600).HoursSince(start), 36.0);
    EXPECT_DOUBLE_EQ(start.AddSeconds(60 * 3600).DaysSince(start), 2.5);
    EXPECT_EQ(start.AddSeconds(-86400).ToRoundTripString(), "2024-12-30T23:59:59.0000000Z");
    // 0.00000005 seconds is half a tick, so cutting off the remainder would leave the start
    // unchanged.
    EXPECT_EQ(start.AddSeconds(0.00000005).Ticks(),
              start.Ticks() + 1);  // rounds to the nearest tick
    EXPECT_LT(start, later);
}

TEST(DateTimeTest, ArithmeticSaturatesAtTheEndsOfTheRange) {
    // 1e12 seconds are 1e19 ticks, more than an int64_t can hold. The limit has to be applied
    // before the double is converted, because converting an out-of-range double to an integer is
    // undefined.
    EXPECT_EQ(At(9999, 12, 31).AddSeconds(1e12).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(At(1, 1, 2).AddSeconds(-1e300).Ticks(), 0);
    // Adding INT64_MAX to a positive tick count would overflow a signed integer, so the clamp
    // cannot be applied to a plain sum.
    EXPECT_EQ(At(2024, 1, 1).AddTicks(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(At(2024, 1, 1).AddTicks(INT64_MIN).Ticks(), 0);
    EXPECT_EQ(DateTime::FromTicks(-5).Ticks(), 0);
}

TEST(DateTimeTest, UnixSecondsDropTheFractionTowardZero) {
    EXPECT_EQ(At(1970, 1, 1, 0, 0, 1, 9'999'999).UnixSeconds(), 1);
    // This instant is 1.5 seconds before 1970. Dropping the fraction toward zero gives -1, where
    // rounding down would give -2.
    EXPECT_EQ(At(1969, 12, 31, 23, 59, 58, 5'000'000).UnixSeconds(), -1);
}

TEST(DateTimeTest, RoundTripTextHasSevenFractionDigits) {
    EXPECT_EQ(At(2024, 5, 1, 10, 20, 30, 1234567).ToRoundTripString(),
              "2024-05-01T10:20:30.1234567Z");
    EXPECT_EQ(At(1, 1, 1).ToRoundTripString(), "0001-01-01T00:00:00.0000000Z");
    EXPECT_EQ(DateTime::FromTicks(DateTime::MaxTicks).ToRoundTripString(),
              "9999-12-31T23:59:59.9999999Z");
}

TEST(DateTimeTest, ParseReadsBackEveryFormattedInstant) {
    // Covers both ends of the range, a single tick, and a value whose last seven digits are all in
    // use, so a lost or shifted fraction digit would show.
    for (int64_t ticks : {int64_t{0}, int64_t{1}, DateTime::UnixEpochTicks,
                          int64_t{638'500'000'123'456'789}, DateTime::MaxTicks}) {
        DateTime value = DateTime::FromTicks(ticks);
        std::optional<DateTime> parsed = DateTime::ParseRoundTrip(value.ToRoundTripString());
        ASSERT_TRUE(parsed) << value.ToRoundTripString();
        EXPECT_EQ(parsed->Ticks(), ticks);
    }
}

// The system clock's reading as Unix seconds and nanoseconds: years past 2262, where a count of
// nanoseconds since 1970 no longer fits in 64 bits, keep their date, and the text reads back.
TEST(DateTimeTest, UnixTimeReadingsKeepDatesPastTheNanosecondRange) {
    struct Case {
        int64_t seconds;
        int64_t nanoseconds;
        const char* text;
    };
    // Nanoseconds are cut down to ticks, not rounded: 123456789 becomes 1234567. The rows at
    // 9223372036 and 9223372037 seconds lie on either side of INT64_MAX nanoseconds, where a
    // conversion through one 64-bit nanosecond count would wrap.
    const Case cases[] = {
        {0, 0, "1970-01-01T00:00:00.0000000Z"},
        {1714558830, 123456789, "2024-05-01T10:20:30.1234567Z"},
        {9223372036, 854775807, "2262-04-11T23:47:16.8547758Z"},
        {9223372037, 0, "2262-04-11T23:47:17.0000000Z"},
        {10427911200, 500, "2300-06-13T10:00:00.0000005Z"},
        {253402300799, 999999999, "9999-12-31T23:59:59.9999999Z"},
        {-62135596800, 0, "0001-01-01T00:00:00.0000000Z"},
    };
    for (const Case& c : cases) {
        const DateTime value = DateTime::FromUnixTime(c.seconds, c.nanoseconds);
        EXPECT_EQ(value.ToRoundTripString(), c.text) << c.seconds;
        // UnixSeconds cuts toward zero, yet it matches here for the negative row too, because that
        // row has no fraction.
        EXPECT_EQ(value.UnixSeconds(), c.seconds);
        const std::optional<DateTime> parsed = DateTime::ParseRoundTrip(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, value) << c.text;
    }
    // Readings outside years 1 to 9999 stay at the ends of the range instead of wrapping.
    EXPECT_EQ(DateTime::FromUnixTime(253402300800, 0).Ticks(), DateTime::MaxTicks);
    // Multiplying these extreme seconds by the ticks in a second would overflow, so the range must
    // be checked first.
    EXPECT_EQ(DateTime::FromUnixTime(INT64_MAX, 999999999).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromUnixTime(-62135596801, 0).Ticks(), 0);
    EXPECT_EQ(DateTime::FromUnixTime(INT64_MIN, 0).Ticks(), 0);
}

TEST(DateTimeTest, ParseAcceptsOffsetsAndAMissingFraction) {
    struct Case {
        const char* text;
        const char* utc;
    };
    // The offset is subtracted to reach UTC: 10:20:30 at +02:30 becomes 07:50:30, and 01:00 at
    // -03:00 becomes 04:00. The last row moves back into the previous year.
    const Case cases[] = {
        {"2024-05-01T10:20:30Z", "2024-05-01T10:20:30.0000000Z"},
        {"2024-05-01T10:20:30.1234567+00:00", "2024-05-01T10:20:30.1234567Z"},
        {"2024-05-01T10:20:30.1234567+02:30", "2024-05-01T07:50:30.1234567Z"},
        {"2024-01-01T01:00:00-03:00", "2024-01-01T04:00:00.0000000Z"},
        {"2024-01-01T00:30:00.0000000+01:00", "2023-12-31T23:30:00.0000000Z"},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> parsed = DateTime::ParseRoundTrip(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->ToRoundTripString(), c.utc) << c.text;
    }
}

TEST(DateTimeTest, ParseRejectsMalformedText) {
    // The last two rows have valid fields and leave the range only after the offset is applied.
    // They must be refused, not clamped as AddTicks would do.
    const char* cases[] = {
        "",
        "2024-05-01",
        "2024-05-01T10:20:30",                // no designator
        "2024-05-01T10:20:30.1234567",        // no designator
        "2024-05-01T10:20:30.123Z",           // short fraction
        "2024-05-01T10:20:30.12345678Z",      // long fraction
        "2024-05-01T10:20:30.1234567ZZ",      // trailing text
        "2024-05-01T10:20:30.1234567Z ",      // trailing space
        " 2024-05-01T10:20:30.1234567Z",      // leading space
        "2024-05-01 10:20:30.1234567Z",       // no T
        "2024/05/01T10:20:30.1234567Z",       // wrong separators
        "24-05-01T10:20:30.1234567Z",         // short year
        "2024-5-01T10:20:30.1234567Z",        // short month
        "2024-02-30T10:20:30.1234567Z",       // no such day
        "2023-02-29T10:20:30.1234567Z",       // not a leap year
        "2024-13-01T10:20:30.1234567Z",       // month
        "2024-00-01T10:20:30.1234567Z",       // month
        "0000-01-01T00:00:00.0000000Z",       // year 0
        "2024-05-01T24:00:00.0000000Z",       // hour
        "2024-05-01T10:60:30.1234567Z",       // minute
        "2024-05-01T10:20:60.1234567Z",       // leap second
        "2024-05-01T10:20:3a.1234567Z",       // letter
        "2024-05-01T10:20:30.12345-7Z",       // sign inside the fraction
        "+024-05-01T10:20:30.1234567Z",       // sign in the year
        "2024-05-01T10:20:30.1234567+2:00",   // short offset
        "2024-05-01T10:20:30.1234567+02:60",  // offset minutes
        "2024-05-01T10:20:30.1234567+15:00",  // offset beyond 14 hours
        "2024-05-01T10:20:30.1234567+0200",   // offset without colon
        "0001-01-01T00:00:00.0000000+01:00",  // before the first instant once in UTC
        "9999-12-31T23:30:00.0000000-01:00",  // after the last instant once in UTC
    };
    for (const char* text : cases) {
        EXPECT_FALSE(DateTime::ParseRoundTrip(text)) << '"' << text << '"';
    }
    // The text is 28 characters long, so a length of 29 keeps the NUL in the string. Without the
    // explicit length the string would end before it and be valid.
    const std::string withNul("2024-05-01T10:20:30.1234567Z\0", 29);
    EXPECT_FALSE(DateTime::ParseRoundTrip(withNul));
}

}  // namespace
}  // namespace engine
