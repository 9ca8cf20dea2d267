// Level and loop checks, run on exactly the samples that go into the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace make_sounds {

// Loudest RMS over 50 ms windows (10 ms hop), linear.
double MaxShortRms(const Buffer& buf);

struct Levels {
    std::size_t samples = 0;
    double seconds = 0.0;
    double peakDb = -240.0;
    double rmsDb = -240.0;
    double shortRmsDb = -240.0;
    int first = 0;
    int last = 0;
    std::size_t clipped = 0;  // samples at full scale
};

Levels Measure(const std::vector<std::int16_t>& pcm);

// How the end of a loop runs into its start, against how the music moves just around the join:
// a click shows as a step or a bend far larger than its neighbours'.
struct LoopJoin {
    int joinStep = 0;   // |x[0] - x[N-1]|
    int joinCurve = 0;  // |x[0] - 2 x[N-1] + x[N-2]|: the change of slope across the join
    int nearStep = 0;   // largest |x[i+1] - x[i]| within 10 ms either side, join excluded
    int nearCurve = 0;  // same for the second difference
    bool Seamless() const { return joinStep <= nearStep && joinCurve <= nearCurve; }
};

LoopJoin MeasureLoop(const std::vector<std::int16_t>& pcm);

}  // namespace make_sounds
