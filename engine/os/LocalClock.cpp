/*
 * Converts between calendar fields, day counts and two text forms, and tells the local time. Date
 * arithmetic goes through a day number: FromCivil makes it and ToCivil turns it back. Now reads
 * the system clock unless SetStart has pinned a start, in which case it adds the engine time
 * passed since then. The pinned pair is shared without a lock.
 */
#include "engine/os/LocalClock.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {
namespace {
std::optional<DateTime> pinnedStart;
double pinnedAt = 0;

bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// `m` must be 1 to 12, as it indexes the table; Valid checks the month before it calls this.
int DaysIn(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : d[m - 1];
}
// Days from civil, after H. Hinnant; shifted so that day 0 is 0001-01-01.
constexpr long long kEpochShift = 719162;  // days from 0001-01-01 to 1970-01-01
// Years are counted from March, so January and February belong to the year before and a leap day
// comes last. For 0001-01-01 y becomes 0 and doy 306, and 306 - 719468 + 719162 gives day 0.
long long FromCivil(int y, int m, int d) {
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kEpochShift;
}
// The inverse of FromCivil. `secs` must lie in 0 to 86399, which AddSeconds ensures.
DateTime ToCivil(long long days, long long secs) {
    long long z = days - kEpochShift + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    return {int(y), int(m), int(d), int(secs / 3600), int(secs / 60 % 60), int(secs % 60)};
}
}  // namespace

bool DateTime::Valid(int y, int mo, int d, int h, int mi, int s) {
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysIn(y, mo) && h >= 0 && h < 24 &&
           mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

long long DateTime::DayNumber() const {
    return FromCivil(year, month, day);
}

DateTime DateTime::AddSeconds(long long s) const {
    long long total = DayNumber() * 86400 + hour * 3600 + minute * 60 + second + s;
    // Rounds down for negative totals too: -1 gives day -1 with 86399 seconds left, which is
    // 23:59:59, where plain division would give day 0.
    long long days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    return ToCivil(days, total - days * 86400);
}

std::optional<DateTime> DateTime::ParseIso(const std::string& t) {
    DateTime d;
    // Catches text after the seconds: a trailing "Z" makes seven fields instead of six and is
    // refused.
    char tail = 0;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second, &tail) != 6)
        return std::nullopt;
    if (!Valid(d.year, d.month, d.day, d.hour, d.minute, d.second)) return std::nullopt;
    return d;
}

std::string DateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::string DateTime::ToDeviceText() const {
    char buf[48];
    // Hours 0 and 12 both show as 12, and 21 shows as 9.
    int h12 = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return buf;
}

namespace {
// 1 to `most` decimal digits at t[i], no sign and no blank: a number too long for its field is
// refused rather than wrapped into range.
bool Digits(const std::string& t, std::size_t& i, int most, int& out) {
    int n = 0;
    out = 0;
    while (i < t.size() && n < most && t[i] >= '0' && t[i] <= '9') {
        out = out * 10 + (t[i++] - '0');
        ++n;
    }
    // A further digit means the number is too long: "123" with `most` 2 fails.
    return n > 0 && !(i < t.size() && t[i] >= '0' && t[i] <= '9');
}
bool Literal(const std::string& t, std::size_t& i, char c) {
    if (i >= t.size() || t[i] != c) return false;
    ++i;
    return true;
}
}  // namespace

std::optional<DateTime> DateTime::ParseDeviceText(const std::string& t) {
    DateTime d;
    int h12 = 0;
    std::size_t i = 0;
    bool ok = Digits(t, i, 2, d.month) && Literal(t, i, '/') && Digits(t, i, 2, d.day) &&
              Literal(t, i, '/') && Digits(t, i, 4, d.year) && Literal(t, i, ' ') && Digits(t, i, 2, h12) &&
              Literal(t, i, ':') && Digits(t, i, 2, d.minute) && Literal(t, i, ':') &&
              Digits(t, i, 2, d.second) && Literal(t, i, ' ');
    // The exact size is checked first, so reading t[i] and t[i + 1] stays in range.
    if (!ok || t.size() != i + 2 || (t[i] != 'A' && t[i] != 'P') || t[i + 1] != 'M') return std::nullopt;
    if (h12 < 1 || h12 > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM 12 and 9 PM 21.
    d.hour = h12 % 12 + (t[i] == 'P' ? 12 : 0);
    if (!Valid(d.year, d.month, d.day, d.hour, d.minute, d.second)) return std::nullopt;
    return d;
}

DateTime LocalClock::Now() {
    if (pinnedStart)
        return pinnedStart->AddSeconds(static_cast<long long>(Time::realtimeSinceStartup - pinnedAt));
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void LocalClock::SetStart(std::optional<DateTime> start) {
    pinnedStart = start;
    // Read together with pinnedStart, so both are set at the same moment.
    pinnedAt = Time::realtimeSinceStartup;
}

}  // namespace engine
