/*
 * Measures loudness, peaks and loop joins over sample buffers without changing them. Float and
 * 16-bit input share one sliding-window search, which reads samples through a callable so that the
 * caller decides the scaling. Levels come out in decibels, while the loop figures stay in raw
 * 16-bit steps and are meant to be compared with each other.
 */
#include "analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace make_sounds {

namespace {

template <typename Get>
double MaxWindowRms(std::size_t n, Get&& get) {
    const std::size_t window = static_cast<std::size_t>(Samples(0.05));
    const std::size_t hop = static_cast<std::size_t>(Samples(0.01));
    if (n == 0) return 0.0;
    // A sound shorter than one window (2205 samples at 44100 Hz) is averaged over its own length.
    if (n <= window) {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) sum += get(i) * get(i);
        return std::sqrt(sum / static_cast<double>(n));
    }
    double best = 0.0;
    for (std::size_t start = 0; start + window <= n; start += hop) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) sum += get(i) * get(i);
        // Mean squares are compared and the root is taken once at the end, since it does not
        // change their order.
        best = std::max(best, sum / static_cast<double>(window));
    }
    return std::sqrt(best);
}

}  // namespace

double MaxShortRms(const Buffer& buf) {
    return MaxWindowRms(buf.size(), [&](std::size_t i) { return static_cast<double>(buf[i]); });
}

Levels Measure(const std::vector<std::int16_t>& pcm) {
    Levels l;
    l.samples = pcm.size();
    l.seconds = static_cast<double>(pcm.size()) / kRate;
    // Leaves the -240 dB defaults for empty input and avoids dividing by zero.
    if (pcm.empty()) return l;
    double peak = 0.0, sum = 0.0;
    for (std::int16_t s : pcm) {
        const double v = s / 32768.0;
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
        if (s >= 32767 || s <= -32767) ++l.clipped;
    }
    l.peakDb = GainToDb(peak);
    l.rmsDb = GainToDb(std::sqrt(sum / static_cast<double>(pcm.size())));
    l.shortRmsDb = GainToDb(MaxWindowRms(pcm.size(), [&](std::size_t i) { return pcm[i] / 32768.0; }));
    l.first = pcm.front();
    l.last = pcm.back();
    return l;
}

LoopJoin MeasureLoop(const std::vector<std::int16_t>& pcm) {
    LoopJoin j;
    const std::size_t n = pcm.size();
    // The second difference needs three samples.
    if (n < 3) return j;
    auto x = [&](std::size_t i) { return static_cast<int>(pcm[i]); };
    j.joinStep = std::abs(x(0) - x(n - 1));
    j.joinCurve = std::abs(x(0) - 2 * x(n - 1) + x(n - 2));
    // The n / 4 cap keeps both neighbourhoods inside short buffers and apart from one another.
    const std::size_t near = std::min(static_cast<std::size_t>(Samples(0.01)), n / 4);
    // Inside the start and inside the end, where the loop's neighbourhood of the join lies.
    for (std::size_t i = 1; i <= near; ++i) {
        j.nearStep = std::max({j.nearStep, std::abs(x(i) - x(i - 1)), std::abs(x(n - i) - x(n - i - 1))});
    }
    for (std::size_t i = 1; i < near; ++i) {
        j.nearCurve = std::max({j.nearCurve, std::abs(x(i + 1) - 2 * x(i) + x(i - 1)),
                                std::abs(x(n - i) - 2 * x(n - i - 1) + x(n - i - 2))});
    }
    return j;
}

}  // namespace make_sounds
