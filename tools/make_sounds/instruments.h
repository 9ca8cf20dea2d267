// Instrument voices: each renders one note into a fresh buffer that starts at the note's onset
// and ends when the note has died away to silence.
#pragma once

#include "dsp.h"

namespace make_sounds {

// Soft mallet (marimba-like bar): warm fundamental, short woody overtones; damped after noteLen.
Buffer Mallet(double hz, double noteLen, double vel, Rng& rng);
// FM electric piano: bell-ish attack that mellows as the modulation index falls.
Buffer ElectricPiano(double hz, double noteLen, double vel);
// Slow, warm additive pad of two slightly detuned voices.
Buffer Pad(double hz, double noteLen, double vel);
// Round bass with a little second harmonic so it carries on small speakers.
Buffer Bass(double hz, double noteLen, double vel);
Buffer Kick(double vel);
Buffer Snap(double vel, Rng& rng);
Buffer Shaker(double vel, Rng& rng);
// Struck bell/glockenspiel; `tau` is the fundamental's decay time, `bright` scales the overtones.
Buffer Chime(double hz, double tau, double vel, double bright);
// Plucked string (Karplus-Strong with fractional tuning), fading out over `seconds`.
Buffer Pluck(double hz, double seconds, double vel, double bright, Rng& rng);
// FM brass for fanfares: brightness follows loudness.
Buffer Brass(double hz, double noteLen, double vel);
Buffer Woodblock(double hz, double vel, Rng& rng);
// One small metallic coin clink with inharmonic partials.
Buffer Clink(double hz, double vel);

}  // namespace make_sounds
