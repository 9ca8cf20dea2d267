/*
 * Renders single notes and drum hits sample by sample at kRate. Tuned strikes sum decaying sines
 * through AddPartials, sustained voices shape oscillators with an Adsr, the kick is a falling
 * sine, the snap and shaker are filtered noise, and the pluck recirculates a burst of noise.
 * Oscillators, filters and buffers are local, so the only state carried from one note to the next
 * is the caller's Rng. Changing how many values a voice draws therefore alters every later voice
 * that uses the same generator.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace make_sounds {

namespace {

// One sine of a struck sound: `ratio` multiplies the note's frequency, `amp` multiplies the
// caller's gain and `tau` is the decay time in seconds.
struct Partial {
    double ratio;
    double amp;
    double tau;
};

// Sum of exponentially decaying sine partials; partials too close to Nyquist are left out.
void AddPartials(Buffer& out, double hz, const Partial* partials, std::size_t count, double attack,
                 double gain) {
    for (std::size_t p = 0; p < count; ++p) {
        const double f = hz * partials[p].ratio;
        // At 44100 Hz the limit is 18522 Hz, so Mallet's 9.9 partial drops out for notes above
        // about 1870 Hz.
        if (f > 0.42 * kRate) continue;
        Osc osc;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Adds to what is already in `out`, so callers can layer noise on the same buffer.
            out[i] += static_cast<float>(gain * partials[p].amp * RampIn(t, attack) *
                                         ExpDecay(t, partials[p].tau) * osc.Next(f));
        }
    }
}

double Time(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

}  // namespace

Buffer Mallet(double hz, double noteLen, double vel, Rng& rng) {
    const double ring = 0.35;
    Buffer out(static_cast<std::size_t>(Samples(noteLen + ring)));
    // Low bars ring longer than high ones.
    const double tau = std::clamp(0.75 * std::sqrt(440.0 / hz), 0.3, 1.1);
    const Partial partials[] = {
        {1.0, 1.0, tau},
        {2.0, 0.12, tau * 0.3},
        {3.98, 0.16 + 0.12 * vel, 0.055},
        {9.9, 0.035 * vel, 0.014},
    };
    AddPartials(out, hz, partials, std::size(partials), 0.0025, vel);
    // Felt-on-wood thump: a few milliseconds of low-passed noise.
    Biquad lp;
    lp.LowPass(std::min(hz * 3.0, 4000.0), 0.7);
    // Stops after 12 ms, four decay times of the burst, which also limits the draws from `rng`.
    for (std::size_t i = 0; i < out.size() && Time(i) < 0.012; ++i) {
        const double t = Time(i);
        out[i] += static_cast<float>(0.06 * vel * RampIn(t, 0.001) * ExpDecay(t, 0.003) *
                                     lp.Process(rng.Bipolar()));
    }
    // The damping ramp lasts exactly as long as the extra time added to the buffer, so the note
    // reaches zero at its last sample. Change one without the other and the note is cut off or
    // followed by silence.
    const double damp = ring;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i) - noteLen;
        if (t > 0) out[i] = static_cast<float>(out[i] * (1.0 - RampIn(t, damp)));
    }
    return out;
}

Buffer ElectricPiano(double hz, double noteLen, double vel) {
    Adsr env{0.004, 1.6, 0.0, 0.28};
    Buffer out(static_cast<std::size_t>(Samples(env.Length(noteLen))));
    Osc car1, car2(0.25), mod;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // Harder notes start brighter: the index begins at 2.02 for vel 1 and 1.42 for vel 0.5,
        // and both settle towards 0.22, which keeps a trace of overtones.
        const double index = (0.6 + 1.2 * vel) * ExpDecay(t, 0.3) + 0.22;
        const double m = index * mod.Next(hz);
        // A second carrier a hair sharp gives the slow chorus beat of a real instrument.
        const double y = car1.NextPm(hz, m) + 0.45 * car2.NextPm(hz * 1.0023, m);
        // 1.45 is the sum of the two carrier weights, so the pair cannot exceed `vel`. At 440 Hz
        // the carriers beat about once a second.
        out[i] = static_cast<float>(vel * env.Level(t, noteLen) * y / 1.45);
    }
    return out;
}

Buffer Pad(double hz, double noteLen, double vel) {
    Adsr env{0.45, 0.8, 0.75, 0.7};
    Buffer out(static_cast<std::size_t>(Samples(env.Length(noteLen))));
    // The voices lie 13 cents apart, so at 440 Hz their fundamentals beat about 3.3 times a
    // second.
    for (double cents : {-7.0, 6.0}) {
        const double f0 = hz * std::pow(2.0, cents / 1200.0);
        for (int k = 1; k <= 8; ++k) {
            const double f = f0 * k;
            const double amp = std::pow(static_cast<double>(k), -1.3) * std::exp(-f / 1600.0);
            // Amplitude falls steadily with k, so once one harmonic is skipped the higher ones are
            // too; an 880 Hz note keeps six. The exponential alone is under 0.003 above roughly
            // 9.3 kHz, so no separate Nyquist test is needed.
            if (amp < 0.003) continue;
            Osc osc(0.37 * k + (cents > 0 ? 0.5 : 0.0));
            for (std::size_t i = 0; i < out.size(); ++i) out[i] += static_cast<float>(amp * osc.Next(f));
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(out[i] * 0.5 * vel * env.Level(Time(i), noteLen));
    }
    return out;
}

Buffer Bass(double hz, double noteLen, double vel) {
    Adsr env{0.006, 0.35, 0.55, 0.09};
    Buffer out(static_cast<std::size_t>(Samples(env.Length(noteLen))));
    Osc o1, o2, o3;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The second harmonic never fully decays: it is what a phone speaker actually plays.
        const double y = o1.Next(hz) + (0.12 + 0.3 * ExpDecay(t, 0.25)) * o2.Next(2 * hz) +
                         0.1 * ExpDecay(t, 0.12) * o3.Next(3 * hz);
        // Velocity and envelope act after the tanh, so they change the level but not the amount of
        // saturation.
        out[i] = static_cast<float>(vel * env.Level(t, noteLen) * std::tanh(1.2 * y) / 1.1);
    }
    return out;
}

Buffer Kick(double vel) {
    Buffer out(static_cast<std::size_t>(Samples(0.4)));
    Osc osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The pitch drops from 131 Hz towards 46 Hz and passes 77 Hz after 30 ms.
        const double f = 46.0 + 85.0 * ExpDecay(t, 0.03);
        // The decay alone would leave about 7% of the level at 0.4 s, so a fade over the last 0.1
        // s prevents a click. It relies on RampIn giving 0 for negative times.
        out[i] = static_cast<float>(vel * RampIn(t, 0.002) * ExpDecay(t, 0.15) *
                                    (1.0 - RampIn(t - 0.3, 0.1)) * osc.Next(f));
    }
    return out;
}

Buffer Snap(double vel, Rng& rng) {
    Buffer out(static_cast<std::size_t>(Samples(0.25)));
    Biquad bp;
    bp.BandPass(2100.0, 0.9);
    Osc body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The noise outlasts the 245 Hz body, whose decay time is less than half as long.
        const double noise = bp.Process(rng.Bipolar()) * ExpDecay(t, 0.04);
        const double tone = 0.4 * ExpDecay(t, 0.018) * body.Next(245.0);
        out[i] =
            static_cast<float>(vel * RampIn(t, 0.001) * (1.0 - RampIn(t - 0.2, 0.05)) * (noise * 1.4 + tone));
    }
    return out;
}

Buffer Shaker(double vel, Rng& rng) {
    Buffer out(static_cast<std::size_t>(Samples(0.12)));
    Biquad hp;
    hp.HighPass(5500.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        out[i] = static_cast<float>(vel * RampIn(t, 0.008) * ExpDecay(t, 0.028) *
                                    (1.0 - RampIn(t - 0.09, 0.03)) * hp.Process(rng.Bipolar()));
    }
    return out;
}

Buffer Chime(double hz, double tau, double vel, double bright) {
    // Six decay times take the fundamental down to about -52 dB. For `tau` above 0.5 the 3 s cap
    // applies and the closing fade has more left to remove.
    const double len = std::min(6.0 * tau, 3.0);
    Buffer out(static_cast<std::size_t>(Samples(len)));
    // `bright` leaves the fundamental and the octave alone and scales only the partials from 3.0
    // up.
    const Partial partials[] = {
        {1.0, 1.0, tau},
        {2.0, 0.35, tau * 0.55},
        {3.0, 0.16 * bright, tau * 0.3},
        {4.2, 0.12 * bright, tau * 0.18},
        {5.4, 0.07 * bright, tau * 0.12},
        {6.8, 0.04 * bright, tau * 0.08},
    };
    AddPartials(out, hz, partials, std::size(partials), 0.0015, vel);
    FadeEdges(out, 0.0, std::min(0.05, len / 4));
    return out;
}

// Needs `hz` and `seconds` above zero, since both are divided by.
Buffer Pluck(double hz, double seconds, double vel, double bright, Rng& rng) {
    Buffer out(static_cast<std::size_t>(Samples(seconds)));
    const double period = kRate / hz - 0.5;
    // Taking off 0.1 before the floor keeps `frac` between 0.1 and 1.1, so the all-pass
    // coefficient `c` stays well below 1. At 440 Hz `period` is 99.73, giving `len` 99, `frac`
    // 0.73 and `c` about 0.16.
    std::size_t len = static_cast<std::size_t>(std::floor(period - 0.1));
    len = std::max<std::size_t>(len, 2);
    const double frac = period - static_cast<double>(len);
    const double c = (1.0 - frac) / (1.0 + frac);
    std::vector<double> line(len);
    // Softer plucks start from low-passed noise; the mean is removed so no DC rings on.
    OnePoleLowPass lp;
    // Tone depends on `bright` and pitch, while `vel` only scales the output: 440 Hz with `bright`
    // 0.35 gives a 2420 Hz cutoff.
    lp.SetCutoff(std::clamp(hz * (2.0 + 10.0 * bright), 200.0, 16000.0));
    double mean = 0.0;
    for (double& v : line) {
        v = lp.Process(rng.Bipolar());
        mean += v;
    }
    mean /= static_cast<double>(len);
    for (double& v : line) v -= mean;
    // The string dies away to about -30 dB by the end of the note.
    const double loss = std::pow(DbToGain(-30.0), 1.0 / (hz * seconds));
    // Previous input and output of the all-pass filter, which must persist from sample to sample.
    double apx = 0.0, apy = 0.0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double y = line[pos];
        // `loss` applies once per trip round the line; 440 Hz for 1.2 s makes 528 trips at about
        // 0.9935 each. Averaging neighbours damps high harmonics more, so the tone darkens as it
        // fades.
        const double avg = loss * 0.5 * (y + line[(pos + 1) % len]);
        const double v = c * avg + apx - c * apy;
        apx = avg;
        apy = v;
        line[pos] = v;
        pos = (pos + 1) % len;
        out[i] = static_cast<float>(vel * y * 2.0);
    }
    FadeEdges(out, 0.0005, std::min(0.08, seconds / 4));
    return out;
}

Buffer Brass(double hz, double noteLen, double vel) {
    Adsr env{0.035, 0.25, 0.72, 0.18};
    Buffer out(static_cast<std::size_t>(Samples(env.Length(noteLen))));
    Osc car, mod, car2(0.5), mod2(0.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        const double a = env.Level(t, noteLen);
        // Vibrato of about 7 cents either way enters after 0.2 s and is full by 0.45 s, so short
        // notes stay straight.
        const double vib = 1.0 + 0.004 * RampIn(t - 0.2, 0.25) * std::sin(kTwoPi * 5.5 * t);
        const double f = hz * vib;
        // The envelope drives the index as well as the level: at vel 1 it peaks at 2.3 and falls
        // back to 0.4 in the release.
        const double index = 0.4 + 1.9 * a * vel;
        const double y =
            car.NextPm(f, index * mod.Next(f)) + 0.5 * car2.NextPm(f * 1.003, index * mod2.Next(f * 1.003));
        out[i] = static_cast<float>(vel * a * y / 1.5);
    }
    return out;
}

Buffer Woodblock(double hz, double vel, Rng& rng) {
    Buffer out(static_cast<std::size_t>(Samples(0.16)));
    const Partial partials[] = {
        {1.0, 1.0, 0.03},
        {2.31, 0.35, 0.012},
        {4.1, 0.12, 0.006},
    };
    AddPartials(out, hz, partials, std::size(partials), 0.0006, vel);
    Biquad bp;
    // The click is centred on three times the note's pitch, so it moves with the block's tuning.
    bp.BandPass(hz * 3.0, 1.5);
    for (std::size_t i = 0; i < out.size() && Time(i) < 0.02; ++i) {
        const double t = Time(i);
        out[i] += static_cast<float>(vel * 0.5 * RampIn(t, 0.0004) * ExpDecay(t, 0.0025) *
                                     bp.Process(rng.Bipolar()));
    }
    FadeEdges(out, 0.0, 0.03);
    return out;
}

Buffer Clink(double hz, double vel) {
    Buffer out(static_cast<std::size_t>(Samples(0.22)));
    const Partial partials[] = {
        {1.0, 1.0, 0.06}, {1.47, 0.55, 0.045}, {2.09, 0.4, 0.03}, {2.56, 0.25, 0.02}, {3.42, 0.12, 0.012},
    };
    // The partial amplitudes add up to 2.32, so dividing by 2.3 keeps the peak at about `vel` even
    // if they all line up.
    AddPartials(out, hz, partials, std::size(partials), 0.0006, vel / 2.3);
    FadeEdges(out, 0.0, 0.04);
    return out;
}

}  // namespace make_sounds
