#pragma once
// The device's local wall clock, as a phone would show it. Headless runs start it from `--now`
// and move it only with game time (and `clock HOURS`), so date-dependent rules replay exactly.
// Times are seconds since 1970-01-01 00:00:00 local time; there is no time zone anywhere, and
// dates are written and read without the machine's locale.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A calendar date and time of day in the proleptic Gregorian calendar, local time.
struct DateTime {
    int year = 1970;   // 1..9999 for text forms
    int month = 1;     // 1..12
    int day = 1;       // 1..days in the month
    int hour = 0;      // 0..23
    int minute = 0;    // 0..59
    int second = 0;    // 0..59

    double toSeconds() const;                     // seconds since 1970-01-01 00:00:00 (whole)
    static DateTime fromSeconds(double seconds);  // inverse; drops the fraction of a second (floor)
    bool isValid() const;                         // every field within its range

    auto operator<=>(const DateTime&) const = default;  // chronological
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);  // 28..31; 0 for a month outside 1..12
// Seconds from `from` to `to`, negative when `to` is earlier.
double secondsBetween(const DateTime& from, const DateTime& to);
// Days (fractional, 86400 s each) from `from` to `to`, negative when `to` is earlier.
double daysBetween(const DateTime& from, const DateTime& to);
// Midnights crossed from `from` to `to`: the difference of the dates, ignoring the time of day.
int calendarDaysBetween(const DateTime& from, const DateTime& to);

class DeviceClock {
public:
    DeviceClock();                          // the machine's real local time now
    explicit DeviceClock(double seconds);   // seconds since 1970-01-01 local

    // The clock a run starts with: the `--now` value when given (ISO-8601), else the real clock.
    // nullopt, with `error` naming the value and what is wrong, for a value that does not parse.
    static std::optional<DeviceClock> fromOption(const std::optional<std::string>& nowOption,
                                                 std::string* error);

    double now() const;            // seconds since 1970-01-01 local, with fraction
    DateTime nowDateTime() const;  // now, to the whole second (a microsecond short counts as reached)
    void setNow(double seconds);
    void setNow(const DateTime& when);
    void advance(double seconds);   // the clock goes on with game time (seconds)
    void shiftHours(double hours);  // a jump of the device's clock; negative sets it back

    static double realLocalNow();  // the machine's local wall clock, seconds since 1970-01-01 local

    // "MM/dd/yyyy HH:mm:ss" or "MM.dd.yyyy HH:mm:ss" (one separator throughout), exactly two digits
    // per field and four for the year; nullopt for anything else or an impossible date.
    static std::optional<DateTime> parse(std::string_view text);
    // "MM/dd/yyyy HH:mm:ss" with `separator` between the date fields ('/' or '.').
    static std::string format(const DateTime& when, char separator = '/');
    // "yyyy-MM-dd", optionally followed by 'T' or ' ' and "HH:mm", ":ss" and ".fraction", and a
    // trailing 'Z' (read as local time); seconds since 1970-01-01. nullopt for anything else.
    static std::optional<double> parseIso8601(std::string_view text);

private:
    // Kept apart so that a long run of small frame steps does not lose precision against the
    // large start value.
    double base_ = 0;     // seconds since 1970-01-01 at the last setNow / shiftHours
    double elapsed_ = 0;  // seconds advanced since then
};

}  // namespace eng
