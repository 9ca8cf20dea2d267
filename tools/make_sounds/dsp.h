// Small synthesis toolkit for the sound generator: oscillators, envelopes, filters, reverb.
// Everything is deterministic: no clocks, no global state, our own random source.
#pragma once

#include <cstdint>
#include <vector>

namespace make_sounds {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// xorshift64*: the same numbers on every platform and library, unlike <random> distributions.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t NextU64();
    double Uniform();                    // [0, 1)
    double Range(double lo, double hi);  // [lo, hi)
    double Bipolar() { return Range(-1.0, 1.0); }

  private:
    std::uint64_t state_;
};

double MidiToHz(double note);
double DbToGain(double db);
double GainToDb(double gain);
int Samples(double seconds);

// Sine oscillator with a phase accumulator, so frequency may change every sample without clicks.
class Osc {
  public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double Next(double hz);               // returns sin at the current phase, then advances
    double NextPm(double hz, double pm);  // phase-modulated (FM) output
    double Phase() const { return phase_; }

  private:
    double phase_;  // in cycles, [0, 1)
};

// Attack, decay to sustain, hold until note-off, release; all curves smooth and ending at zero.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;
    double Level(double t, double noteOff) const;
    double Length(double noteOff) const { return noteOff + release; }
};

// Raised-cosine ramp from 0 to 1 over `len` seconds.
double RampIn(double t, double len);
// Exponential decay with time constant tau, starting at 1.
double ExpDecay(double t, double tau);

// RBJ biquad; coefficients may be recomputed every sample for sweeps.
class Biquad {
  public:
    void LowPass(double hz, double q);
    void HighPass(double hz, double q);
    void BandPass(double hz, double q);  // constant 0 dB peak gain
    double Process(double x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

  private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePoleLowPass {
  public:
    void SetCutoff(double hz);
    double Process(double x) {
        y_ += a_ * (x - y_);
        return y_;
    }

  private:
    double a_ = 1.0;
    double y_ = 0.0;
};

// Comb/allpass reverb in the classic parallel-comb, series-allpass layout.
class Reverb {
  public:
    Reverb(double roomSize, double damping);
    double Process(double x);

  private:
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    double feedback_;
    double damp_;
};

// Feedback delay with a low-pass in the loop, so repeats get darker as they fade.
class EchoDelay {
  public:
    EchoDelay(int delaySamples, double feedback, double toneHz);
    double Process(double x);  // returns the wet signal only

  private:
    std::vector<double> buf_;
    std::size_t pos_ = 0;
    double feedback_;
    OnePoleLowPass tone_;
};

// Adds `src` * gain into `dst` starting at `start`; wraps around the end when `wrap`, else clips.
void MixInto(Buffer& dst, const Buffer& src, long long start, double gain, bool wrap);

// Runs a stateful per-sample process over a periodic signal until it has settled, so that the
// output is itself periodic and the loop point carries the process's state across.
template <typename Process>
Buffer ProcessPeriodic(const Buffer& in, int passes, Process&& proc) {
    Buffer out(in.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double y = proc(static_cast<double>(in[i]));
            if (pass == passes - 1) out[i] = static_cast<float>(y);
        }
    }
    return out;
}

// Look-ahead limiter whose gain never lets |x| exceed `ceiling`. `periodic` treats the buffer as a
// loop (gain envelope wraps around the end).
void Limit(Buffer& buf, double ceiling, double lookaheadSeconds, double releaseSeconds, bool periodic);

// Memoryless safety curve: linear up to 80 % of `ceiling`, then bending smoothly towards it.
double SoftClip(double x, double ceiling);

float Peak(const Buffer& buf);
void Scale(Buffer& buf, double gain);
// Raised-cosine fades at both ends.
void FadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds);

}  // namespace make_sounds
