/*
 * Checks the calendar conversions, the date texts and the clock built on them. Date-times convert
 * to and from seconds since the start of 1970, first by known values and then as round trips. The
 * clock tests rely on those conversions: they set a start with toSeconds(), move the clock by
 * frames, hours or a new date, and read the result back as a date-time.
 */
#include "engine/DeviceClock.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

using eng::DateTime;
using eng::DeviceClock;

namespace {

// A date given without a time means midnight, which the day counts below rely on.
DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime{y, mo, d, h, mi, s}; }

}  // namespace

TEST(DeviceClock, KnownInstantsConvertToSecondsSince1970) {
    // One day and one second is 86400 + 1; instants before 1970 are negative, so the second before
    // it is -1.
    struct Case { DateTime when; double seconds; } cases[] = {
        {dt(1970, 1, 1), 0},
        {dt(1970, 1, 2, 0, 0, 1), 86401},
        {dt(2000, 3, 1), 951868800},            // just after the century leap day
        {dt(2026, 12, 23, 10, 0, 0), 1798020000},
        {dt(1969, 12, 31, 23, 59, 59), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.when.toSeconds(), c.seconds) << DeviceClock::format(c.when);
        EXPECT_EQ(DateTime::fromSeconds(c.seconds), c.when) << c.seconds;
    }
}

TEST(DeviceClock, FromSecondsDropsTheFractionTowardsThePast) {
    EXPECT_EQ(DateTime::fromSeconds(59.999), dt(1970, 1, 1, 0, 0, 59));
    // Rounding is downwards: -0.5 belongs to second -1, the last of 1969. Cutting towards zero
    // would give midnight of 1 January 1970.
    EXPECT_EQ(DateTime::fromSeconds(-0.5), dt(1969, 12, 31, 23, 59, 59));
}

TEST(DeviceClock, BothDateFormatsRoundTrip) {
    // All six parts differ, so two swapped ones would show. The month comes first with either
    // separator.
    const DateTime when = dt(2026, 2, 3, 4, 5, 6);
    EXPECT_EQ(DeviceClock::format(when), "02/03/2026 04:05:06");
    EXPECT_EQ(DeviceClock::format(when, '.'), "02.03.2026 04:05:06");
    for (char sep : {'/', '.'}) {
        const std::string text = DeviceClock::format(when, sep);
        EXPECT_EQ(DeviceClock::parse(text), when) << text;
    }
    EXPECT_EQ(DeviceClock::parse("12/31/1999 23:59:59"), dt(1999, 12, 31, 23, 59, 59));
    // Year 1 is the earliest accepted; year 0 is among the rejected texts below.
    EXPECT_EQ(DeviceClock::parse("01.01.0001 00:00:00"), dt(1, 1, 1));
}

TEST(DeviceClock, RejectsBadDateTexts) {
    const char* bad[] = {
        "",
        "02/03/2026",                // no time
        "2/3/2026 04:05:06",         // digits missing
        "02/03/2026 4:05:06",
        "02/03/2026 04:05:06 ",      // trailing space
        " 02/03/2026 04:05:06",
        "02/03.2026 04:05:06",       // mixed separators
        "02-03-2026 04:05:06",
        "13/01/2026 00:00:00",       // month 13
        "00/01/2026 00:00:00",
        "02/30/2026 00:00:00",       // no 30 February
        "02/29/2025 00:00:00",       // 2025 is not a leap year
        "02/29/1900 00:00:00",       // centuries are not, unless divisible by 400
        "01/01/2026 24:00:00",
        "01/01/2026 23:60:00",
        "01/01/2026 23:59:60",
        "01/01/0000 00:00:00",
        "ab/cd/efgh ij:kl:mn",
        "01/01/2026T00:00:00",
    };
    // An impossible date gives nullopt and is not carried over, so 30 February does not become 2
    // March.
    for (const char* text : bad) EXPECT_EQ(DeviceClock::parse(text), std::nullopt) << '"' << text << '"';
}

TEST(DeviceClock, LeapDaysExistOnlyInLeapYears) {
    EXPECT_TRUE(DeviceClock::parse("02/29/2024 12:00:00").has_value());
    EXPECT_TRUE(DeviceClock::parse("02/29/2000 12:00:00").has_value());
    EXPECT_EQ(eng::daysInMonth(2024, 2), 29);
    // 2100 divides by 100 but not by 400, so it has no leap day, while 2000 has one.
    EXPECT_EQ(eng::daysInMonth(2100, 2), 28);
    // The count passes 29 February: 28 to 29, then 29 to 1 March.
    EXPECT_EQ(eng::calendarDaysBetween(dt(2024, 2, 28), dt(2024, 3, 1)), 2);
    EXPECT_EQ(eng::calendarDaysBetween(dt(2023, 2, 28), dt(2023, 3, 1)), 1);
    EXPECT_EQ(eng::calendarDaysBetween(dt(2024, 1, 1), dt(2025, 1, 1)), 366);
    // Every day of four centuries converts there and back.
    for (double day = dt(1900, 1, 1).toSeconds(); day < dt(2300, 1, 1).toSeconds(); day += 86400) {
        // The span holds 146097 days and both kinds of century year. The assertions are fatal so
        // that a broken conversion stops at its first day instead of reporting thousands.
        const DateTime d = DateTime::fromSeconds(day);
        ASSERT_TRUE(d.isValid()) << day;
        ASSERT_EQ(d.toSeconds(), day);
    }
}

TEST(DeviceClock, DifferencesAreSignedAndCountDaysFractionallyOrByDate) {
    const DateTime a = dt(2026, 12, 23, 22, 0, 0);
    const DateTime b = dt(2026, 12, 24, 10, 0, 0);
    EXPECT_EQ(eng::secondsBetween(a, b), 12 * 3600);
    EXPECT_EQ(eng::secondsBetween(b, a), -12 * 3600);
    EXPECT_DOUBLE_EQ(eng::daysBetween(a, b), 0.5);
    EXPECT_EQ(eng::calendarDaysBetween(a, b), 1);  // midnight was crossed
    EXPECT_EQ(eng::calendarDaysBetween(b, a), -1);
}

TEST(DeviceClock, ParsesIso8601StartTimes) {
    const double start = dt(2026, 12, 23, 10, 0, 0).toSeconds();
    // A text with Z and one without give the same seconds, so no local zone is applied, and an
    // offset such as +01:00 is refused rather than dropped. Seconds may be left out, but an hour
    // needs its minutes.
    struct Case { const char* text; std::optional<double> seconds; } cases[] = {
        {"2026-12-23T10:00:00", start},
        {"2026-12-23T10:00:00Z", start},
        {"2026-12-23T10:00", start},
        {"2026-12-23 10:00:00", start},
        {"2026-12-23", dt(2026, 12, 23).toSeconds()},
        {"2026-12-23T10:00:00.25", start + 0.25},
        {"2026-12-23T10:00:07Z", start + 7},
        {"2026-12-23T10", std::nullopt},
        {"2026-12-23T10:00:00+01:00", std::nullopt},
        {"2026-13-01T00:00:00", std::nullopt},
        {"2026-02-29T00:00:00", std::nullopt},
        {"2026-12-23T10:00:00.", std::nullopt},
        {"26-12-23T10:00:00", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    // Exact comparison works for the fraction too, since 0.25 has an exact binary form.
    for (const auto& c : cases) EXPECT_EQ(DeviceClock::parseIso8601(c.text), c.seconds) << c.text;
}

TEST(DeviceClock, StartsFromTheNowOptionOrReportsABadOne) {
    std::string error;
    auto clock = DeviceClock::fromOption(std::string("2026-12-23T10:00:00"), &error);
    ASSERT_TRUE(clock.has_value());
    EXPECT_EQ(clock->nowDateTime(), dt(2026, 12, 23, 10, 0, 0));

    // The option takes the ISO form, so a date with slashes is refused and the error quotes it.
    EXPECT_FALSE(DeviceClock::fromOption(std::string("12/23/2026"), &error).has_value());
    EXPECT_NE(error.find("12/23/2026"), std::string::npos) << error;

    // Without the option it reads the real clock: some time after this code was written.
    auto real = DeviceClock::fromOption(std::nullopt, &error);
    ASSERT_TRUE(real.has_value());
    EXPECT_GT(real->now(), dt(2024, 1, 1).toSeconds());
}

TEST(DeviceClock, AdvancesWithGameTimeAndShiftsByHoursEitherWay) {
    DeviceClock clock(dt(2026, 12, 23, 10, 0, 0).toSeconds());
    // 1/60 has no exact binary form. If the 3600 steps summed to a hair under a minute and were
    // rounded down, the clock would read 10:00:59.
    for (int frame = 0; frame < 60 * 60; ++frame) clock.advance(1.0 / 60.0);  // one minute of frames
    EXPECT_EQ(clock.nowDateTime(), dt(2026, 12, 23, 10, 1, 0));
    clock.shiftHours(-11);  // back over midnight
    EXPECT_EQ(clock.nowDateTime(), dt(2026, 12, 22, 23, 1, 0));
    // Half hours count: 23:01 plus 24 hours and 30 minutes is 23:31 the next day.
    clock.shiftHours(24.5);
    EXPECT_EQ(clock.nowDateTime(), dt(2026, 12, 23, 23, 31, 0));
    clock.setNow(dt(2027, 1, 1));
    EXPECT_EQ(clock.now(), dt(2027, 1, 1).toSeconds());
}

TEST(DeviceClock, ManySmallStepsDoNotDriftFromTheirSum) {
    DeviceClock clock(dt(2026, 12, 23).toSeconds());
    const int frames = 60 * 3600 * 5;  // five hours at 60 frames a second
    for (int i = 0; i < frames; ++i) clock.advance(1.0 / 60.0);
    // Near 1.8e9 seconds neighbouring doubles lie about 2.4e-7 apart. Adding 1080000 steps
    // straight onto such a value could lose up to that half gap each time, about 0.13 seconds in
    // all, far beyond this tolerance.
    EXPECT_NEAR(clock.now() - dt(2026, 12, 23).toSeconds(), 5 * 3600.0, 1e-4);
}
