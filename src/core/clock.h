// The wall clock the simulation reads: Unix seconds, and conversion to and
// from local calendar time (night, the 08:00 wake-up and 23:00 bedtime use it).
#pragma once

#include <algorithm>

#include <cstdint>

namespace velmora {

struct LocalTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

class Clock {
public:
    // About 34,000 years either side of 1970: times within it add, subtract
    // and turn into calendar days without leaving 64 bits. Saved times and
    // a hand-moved clock are held inside it.
    static constexpr int64_t LIMIT_SEC = int64_t{1} << 40;

    virtual ~Clock() = default;
    // Unix time in seconds, with a fraction.
    virtual double now() const = 0;
    virtual LocalTime to_local(int64_t unix) const = 0;
    // The Unix time of a local calendar time (fields may be out of range and
    // are normalised, so day + 1 or hour 24 work).
    virtual int64_t from_local(const LocalTime& t) const = 0;
};

// The machine's clock in the machine's time zone.
class SystemClock final : public Clock {
public:
    double now() const override;
    LocalTime to_local(int64_t unix) const override;
    int64_t from_local(const LocalTime& t) const override;
};

// A hand-set clock with a fixed offset from UTC and no daylight saving, for
// tools and tests.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double unix = 0.0, int utc_offset_sec = 0) : t_(unix), offset_(utc_offset_sec) {}
    double now() const override { return t_; }
    LocalTime to_local(int64_t unix) const override;
    int64_t from_local(const LocalTime& t) const override;

    void set(double unix) { t_ = unix; }
    // A move past LIMIT_SEC stops at it.
    void advance(double seconds) {
        constexpr double limit = static_cast<double>(LIMIT_SEC);
        t_ = std::clamp(t_ + seconds, -limit, limit);
    }
    void set_utc_offset(int seconds) { offset_ = seconds; }
    int utc_offset() const { return offset_; }
    // Sets the clock to a local calendar time under the current offset.
    void set_local(const LocalTime& t) { t_ = static_cast<double>(from_local(t)); }

private:
    double t_;
    int offset_;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t days_from_civil(int64_t y, int m, int d);
void civil_from_days(int64_t z, int& y, int& m, int& d);

}  // namespace velmora
