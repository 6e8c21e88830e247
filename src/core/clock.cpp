/*
 * Converts between Unix seconds and calendar fields for both clocks. The fake clock adds or
 * subtracts its offset and uses only the day arithmetic here, so the machine's time zone doesn't
 * affect it. The system clock asks the C library and falls back on the same arithmetic, in UTC,
 * when that fails.
 */
#include "core/clock.h"

#include <chrono>
#include <ctime>

namespace velmora {

int64_t days_from_civil(int64_t y, int m, int d) {
    // Years run from March, so January and February belong to the year before and a leap day comes
    // last: 1970-01-01 becomes day 306 of year 1969, and the result is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Taking out the leap days so far leaves 365 days a year, so a leap day stays in its own year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

namespace {

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Division truncates towards zero, so an inexact negative quotient is lowered: second -1 falls
    // on day -1 at 23:59:59.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

LocalTime utc_fields(int64_t t) {
    LocalTime out;
    const int64_t days = floor_div(t, 86400);
    const int64_t secs = t - days * 86400;
    civil_from_days(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(secs / 3600);
    out.minute = static_cast<int>((secs % 3600) / 60);
    out.second = static_cast<int>(secs % 60);
    return out;
}

int64_t utc_seconds(const LocalTime& t) {
    // Normalise the month first so that month 13 means January next year.
    int64_t y = t.year;
    int64_t m0 = static_cast<int64_t>(t.month) - 1;
    y += floor_div(m0, 12);
    m0 -= floor_div(m0, 12) * 12;
    // Counting days from the first of the month lets day 0 or 32 run into the neighbouring month.
    const int64_t days = days_from_civil(y, static_cast<int>(m0 + 1), 1) + (t.day - 1);
    return days * 86400 + static_cast<int64_t>(t.hour) * 3600 + static_cast<int64_t>(t.minute) * 60 + t.second;
}

}  // namespace

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalTime SystemClock::to_local(int64_t unix) const {
    std::time_t tt = static_cast<std::time_t>(unix);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return utc_fields(unix);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t SystemClock::from_local(const LocalTime& t) const {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // Negative makes mktime work out whether daylight saving applies.
    tm.tm_isdst = -1;
    const std::time_t r = std::mktime(&tm);
    if (r == static_cast<std::time_t>(-1)) return utc_seconds(t);
    return static_cast<int64_t>(r);
}

LocalTime FakeClock::to_local(int64_t unix) const { return utc_fields(unix + offset_); }

int64_t FakeClock::from_local(const LocalTime& t) const { return utc_seconds(t) - offset_; }

}  // namespace velmora
