// The game's sound effects, one per entry of the game's effect list, in the list's order.
#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace make_sounds {

struct Effect {
    std::string name;  // file name without ".wav"; equals the effect's entry name
    std::string description;
    Buffer samples;  // finished: faded, normalised, limited
};

std::vector<Effect> MakeEffects();

}  // namespace make_sounds
