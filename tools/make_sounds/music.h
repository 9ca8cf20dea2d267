// The background music: one calm loop that repeats seamlessly.
#pragma once

#include "dsp.h"

namespace make_sounds {

struct Music {
    Buffer samples;  // exactly `bars` bars long; the tails of the last bar are already in the first
    int bars = 0;
    int bpm = 0;
};

Music MakeMusic();

}  // namespace make_sounds
