/*
 * Turns calendar dates into seconds since 1970 and back with integer arithmetic, and keeps a clock
 * on top of that count. The clock is a start value plus the time advanced since, and now() is
 * their sum. The machine's time zone enters in one place, where the real clock is read; from there
 * on, local time is handled as if it had no zone. Both text readers walk the string with a shared
 * position, build a DateTime and let isValid reject impossible dates.
 */
#include "engine/DeviceClock.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace eng {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, so January and February belong to the year before and a
    // leap day falls at the very end. For 1970-01-01 that gives year 1969, era 4, yoe 369, doy 306
    // and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; yoe then
    // stays in its range.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);                 // [0, 399]
    // (153 * n + 2) / 5 is the number of days before month n counted from March: 0, 31, 61, 92 and
    // so on.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;      // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                // [0, 146096]
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil.
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);                      // [0, 146096]
    // Takes out the leap days already passed in the 400-year era, so that dividing by 365 gives
    // the right year even on a year's last day.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;        // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                      // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                           // [0, 11]
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;                                   // [1, 31]
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;                                      // [1, 12]
    // January and February go back to the calendar year they were moved out of.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`; advances `pos` past them.
bool readDigits(std::string_view s, std::size_t& pos, int count, int& out) {
    // Nothing is changed on failure: pos and out are set once all the digits have been read.
    if (pos + static_cast<std::size_t>(count) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + static_cast<std::size_t>(i)];
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = v;
    return true;
}

// Advances on a match only, so calls chained with || stop at the first character that does not
// fit.
bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// Fills from the right and pads with zeros: 7 in width 2 gives "07". The buffer limits width to 8,
// and digits beyond the width are dropped.
void appendDigits(std::string& out, int value, int width) {
    char buf[8];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buf, static_cast<std::size_t>(width));
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index, and the 0 makes isValid refuse any day of such a month.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

double DateTime::toSeconds() const {
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::fromSeconds(double seconds) {
    // Floor and the correction below keep times before 1970 right: -1 gives day 0 and rest -1,
    // which become day -1 and rest 86399, that is 1969-12-31 23:59:59.
    const auto whole = static_cast<std::int64_t>(std::floor(seconds));
    std::int64_t days = whole / kSecondsPerDay;
    std::int64_t rest = whole % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    DateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool DateTime::isValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

double secondsBetween(const DateTime& from, const DateTime& to) { return to.toSeconds() - from.toSeconds(); }

double daysBetween(const DateTime& from, const DateTime& to) {
    return secondsBetween(from, to) / static_cast<double>(kSecondsPerDay);
}

// From 23:59 to 00:01 the next day is 1 here, while daysBetween gives about 0.0014.
int calendarDaysBetween(const DateTime& from, const DateTime& to) {
    return static_cast<int>(
        daysFromCivil(to.year, static_cast<unsigned>(to.month), static_cast<unsigned>(to.day)) -
        daysFromCivil(from.year, static_cast<unsigned>(from.month), static_cast<unsigned>(from.day)));
}

DeviceClock::DeviceClock() : base_(realLocalNow()) {}

DeviceClock::DeviceClock(double seconds) : base_(seconds) {}

std::optional<DeviceClock> DeviceClock::fromOption(const std::optional<std::string>& nowOption,
                                                   std::string* error) {
    if (!nowOption) return DeviceClock();
    if (auto seconds = parseIso8601(*nowOption)) return DeviceClock(*seconds);
    if (error)
        *error = "--now \"" + *nowOption +
                 "\" is not an ISO-8601 local time (expected e.g. 2026-12-23T10:00:00)";
    return std::nullopt;
}

double DeviceClock::now() const { return base_ + elapsed_; }

DateTime DeviceClock::nowDateTime() const {
    // Sixty steps of 1/60 s can sum to a hair under one second; a microsecond of slack keeps such a
    // sum from showing the second before.
    return DateTime::fromSeconds(now() + 1e-6);
}

void DeviceClock::setNow(double seconds) {
    base_ = seconds;
    // Without this reset, time advanced before the call would be added to the new value.
    elapsed_ = 0;
}

void DeviceClock::setNow(const DateTime& when) { setNow(when.toSeconds()); }

void DeviceClock::advance(double seconds) { elapsed_ += seconds; }

// Moves the start value and leaves the advanced time alone, so now() jumps by exactly this much;
// -1.5 sets it back 5400 s.
void DeviceClock::shiftHours(double hours) { base_ += hours * 3600.0; }

double DeviceClock::realLocalNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const std::time_t secs = ts.tv_sec;
    // Called for the zone offset alone. With an offset of 7200 s, 12:00 UTC comes out as 14:00.
    localtime_r(&secs, &local);
    // tm_gmtoff is the zone's offset at that instant, daylight saving included.
    return static_cast<double>(static_cast<std::int64_t>(ts.tv_sec) + local.tm_gmtoff) +
           static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::optional<DateTime> DeviceClock::parse(std::string_view s) {
    // MM?dd?yyyy HH:mm:ss is exactly 19 characters.
    if (s.size() != 19) return std::nullopt;
    DateTime t;
    std::size_t pos = 0;
    if (!readDigits(s, pos, 2, t.month)) return std::nullopt;
    // The index is in range because the length is already known to be 19. The second separator
    // must equal this one, so "12/23.2026 10:00:00" is refused.
    const char sep = s[pos];
    if (sep != '/' && sep != '.') return std::nullopt;
    ++pos;
    if (!readDigits(s, pos, 2, t.day) || !expect(s, pos, sep) || !readDigits(s, pos, 4, t.year) ||
        !expect(s, pos, ' ') || !readDigits(s, pos, 2, t.hour) || !expect(s, pos, ':') ||
        !readDigits(s, pos, 2, t.minute) || !expect(s, pos, ':') || !readDigits(s, pos, 2, t.second))
        return std::nullopt;
    // isValid does not look at the year, so year 0000 is refused here.
    if (t.year < 1 || !t.isValid()) return std::nullopt;
    return t;
}

std::string DeviceClock::format(const DateTime& when, char separator) {
    std::string out;
    out.reserve(19);
    appendDigits(out, when.month, 2);
    out += separator;
    appendDigits(out, when.day, 2);
    out += separator;
    appendDigits(out, when.year, 4);
    out += ' ';
    appendDigits(out, when.hour, 2);
    out += ':';
    appendDigits(out, when.minute, 2);
    out += ':';
    appendDigits(out, when.second, 2);
    return out;
}

std::optional<double> DeviceClock::parseIso8601(std::string_view s) {
    DateTime t;
    t.hour = t.minute = t.second = 0;
    double fraction = 0;
    std::size_t pos = 0;
    if (!readDigits(s, pos, 4, t.year) || !expect(s, pos, '-') || !readDigits(s, pos, 2, t.month) ||
        !expect(s, pos, '-') || !readDigits(s, pos, 2, t.day))
        return std::nullopt;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == 't' || s[pos] == ' ')) {
        ++pos;
        // A date separator must be followed by hours and minutes: "2026-12-23T10" is refused.
        if (!readDigits(s, pos, 2, t.hour) || !expect(s, pos, ':') || !readDigits(s, pos, 2, t.minute))
            return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!readDigits(s, pos, 2, t.second)) return std::nullopt;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                double scale = 0.1;
                const std::size_t start = pos;
                while (pos < s.size() && isDigit(s[pos])) {
                    // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 *
                    // 0.01.
                    fraction += (s[pos] - '0') * scale;
                    scale *= 0.1;
                    ++pos;
                }
                if (pos == start) return std::nullopt;
            }
        }
    }
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) ++pos;
    // Anything left over fails, so a zone offset such as "+02:00" is refused rather than ignored.
    if (pos != s.size()) return std::nullopt;
    if (t.year < 1 || !t.isValid()) return std::nullopt;
    return t.toSeconds() + fraction;
}

}  // namespace eng
