#pragma once
// The local date and time. A run may start at a chosen moment (--now); it then advances with
// the engine's unscaled clock, so day changes can be played through in scripted runs.
#include <optional>
#include <string>

namespace engine {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime&) const = default;
    // Days since 1 January of year 1 (proleptic Gregorian); used for day differences.
    long long DayNumber() const;
    DateTime AddSeconds(long long s) const;
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    // "YYYY-MM-DDTHH:MM:SS"
    static std::optional<DateTime> ParseIso(const std::string& text);
    std::string ToIso() const;
    // The device's default short date and long time, as in "12/22/2026 9:05:07 PM".
    std::string ToDeviceText() const;
    static std::optional<DateTime> ParseDeviceText(const std::string& text);
    static bool Valid(int y, int mo, int d, int h, int mi, int s);
};

class LocalClock {
  public:
    static DateTime Now();
    // Pins the run's start; empty returns to the system clock.
    static void SetStart(std::optional<DateTime> start);
};

}  // namespace engine
