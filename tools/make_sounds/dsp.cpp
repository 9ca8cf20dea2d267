/*
 * Implements the sample-by-sample generators, filters and delays, plus operations on whole buffers
 * such as mixing, limiting and fading. Oscillators, filters and delays carry their state from one
 * call to the next, so they must be fed samples in order and one object serves one signal. Rates
 * and times are converted through kRate, and delay memory is allocated up front in the
 * constructors.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace make_sounds {

// Zero would map to itself for ever, which is why the constructor replaces a zero seed. The final
// multiplication scrambles only the returned value, not the state.
std::uint64_t Rng::NextU64() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
    // result is therefore just below 1.
    return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Range(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}

double MidiToHz(double note) {
    // Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. Fractions give
    // pitches in between.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
double GainToDb(double gain) {
    // A gain of 1e-12 is exactly -240 dB, so the floor joins the curve without a jump and silence
    // never reaches the logarithm.
    return gain > 1e-12 ? 20.0 * std::log10(gain) : -240.0;
}
int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

double Osc::Next(double hz) {
    const double y = std::sin(kTwoPi * phase_);
    phase_ += hz / kRate;
    // Taking off the floor, not just 1, also handles steps longer than a cycle and negative
    // frequencies.
    phase_ -= std::floor(phase_);
    return y;
}

double Osc::NextPm(double hz, double pm) {
    // The modulation, in radians, is added to the output only, so it never builds up in the stored
    // phase.
    const double y = std::sin(kTwoPi * phase_ + pm);
    phase_ += hz / kRate;
    phase_ -= std::floor(phase_);
    return y;
}

double RampIn(double t, double len) {
    // t and len need only share a unit; FadeEdges passes sample counts. With len 0 one of these
    // two tests returns before the division.
    if (t <= 0.0) return 0.0;
    if (t >= len) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / len);
}

double ExpDecay(double t, double tau) {
    return t <= 0.0 ? 1.0 : std::exp(-t / tau);
}

namespace {

// 1 at u = 0, exactly 0 at u = 1, exponential-looking in between.
double ReleaseCurve(double u) {
    if (u <= 0.0) return 1.0;
    if (u >= 1.0) return 0.0;
    const double k = 5.0;
    // A plain exponential would still be at about 0.007 when u reaches 1. Subtracting that
    // remainder and rescaling makes both ends exact; halfway the curve is at about 0.076.
    return (std::exp(-k * u) - std::exp(-k)) / (1.0 - std::exp(-k));
}

}  // namespace

double Adsr::Level(double t, double noteOff) const {
    if (t < 0.0) return 0.0;
    // The attack ends at 1 and the decay starts from 1, so the two pieces meet without a step.
    auto held = [this](double u) {
        if (u < attack) return RampIn(u, attack);
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / std::max(decay, 1e-6));
    };
    if (t < noteOff) return held(t);
    // Release starts from the level reached at note-off, not from sustain, so a note let go during
    // its attack does not jump.
    return held(noteOff) * ReleaseCurve((t - noteOff) / std::max(release, 1e-6));
}

// Dividing by a0 once here spares Process the division for every sample. The signal history is
// left alone, so a sweep can go on mid-sound.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(double hz, double q) {
    // The clamp keeps the corner between 10 Hz and 19845 Hz, below half the sample rate, whatever
    // a sweep asks for.
    const double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be moved first, or both history slots would end up holding the newest
    // sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void OnePoleLowPass::SetCutoff(double hz) {
    a_ = 1.0 - std::exp(-kTwoPi * hz / kRate);
}

Reverb::Reverb(double roomSize, double damping) : feedback_(roomSize), damp_(damping) {
    // Mutually prime-ish lengths so the echoes of the combs do not line up into a metallic ring.
    for (int len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) {
        Comb c;
        c.buf.assign(static_cast<std::size_t>(len), 0.0);
        combs_.push_back(std::move(c));
    }
    for (int len : {556, 441, 341, 225}) {
        Allpass a;
        a.buf.assign(static_cast<std::size_t>(len), 0.0);
        allpasses_.push_back(std::move(a));
    }
}

double Reverb::Process(double x) {
    // Eight combs are summed below, so the input is scaled down first.
    const double in = x * 0.05;
    double out = 0.0;
    for (Comb& c : combs_) {
        // The slot is read before it is overwritten, which makes the delay equal to the buffer
        // length. The low-passed value in store goes back into the comb, so higher damping takes
        // more treble from each round, and feedback below 1 lets the tail die away.
        const double y = c.buf[c.pos];
        c.store = y * (1.0 - damp_) + c.store * damp_;
        c.buf[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        out += y;
    }
    for (Allpass& a : allpasses_) {
        // Reads the old sample, stores the input plus half of it, and passes on the difference,
        // which smears echoes in time. The stages run in series, each taking the output of the
        // last.
        const double b = a.buf[a.pos];
        a.buf[a.pos] = out + b * 0.5;
        if (++a.pos == a.buf.size()) a.pos = 0;
        out = b - out;
    }
    return out;
}

EchoDelay::EchoDelay(int delaySamples, double feedback, double toneHz)
    : buf_(static_cast<std::size_t>(std::max(delaySamples, 1)), 0.0), feedback_(feedback) {
    tone_.SetCutoff(toneHz);
}

double EchoDelay::Process(double x) {
    const double y = buf_[pos_];
    // The input enters the loop unfiltered, so the first repeat keeps its full tone and the
    // low-pass darkens the later ones.
    buf_[pos_] = x + tone_.Process(y) * feedback_;
    if (++pos_ == buf_.size()) pos_ = 0;
    return y;
}

void MixInto(Buffer& dst, const Buffer& src, long long start, double gain, bool wrap) {
    const long long n = static_cast<long long>(dst.size());
    if (n == 0) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        long long j = start + static_cast<long long>(i);
        if (wrap) {
            // The remainder keeps the sign of j in C++: with n = 10, j = -1 stays -1 and the next
            // line turns it into 9. A source longer than the loop wraps as often as needed.
            j %= n;
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        dst[static_cast<std::size_t>(j)] += static_cast<float>(src[i] * gain);
    }
}

// Works in stages: find the gain each peak needs, spread and smooth it, slow its recovery, then
// apply it. The samples change only in the last loop, so the earlier stages all see the original
// signal.
void Limit(Buffer& buf, double ceiling, double lookaheadSeconds, double releaseSeconds, bool periodic) {
    const long long n = static_cast<long long>(buf.size());
    if (n == 0) return;
    const long long look = std::max<long long>(1, Samples(lookaheadSeconds));
    auto at = [&](long long i) -> long long {
        if (periodic) {
            i %= n;
            return i < 0 ? i + n : i;
        }
        return std::clamp<long long>(i, 0, n - 1);
    };

    // Held minimum of the needed gain over +-look, then its centred average: each averaged value
    // is made only of holds that cover the sample itself, so the result is never above its need.
    std::vector<double> hold(static_cast<std::size_t>(n), 1.0);
    for (long long i = 0; i < n; ++i) {
        const double a = std::fabs(buf[static_cast<std::size_t>(i)]);
        if (a <= ceiling) continue;
        // With a ceiling of 0.9 a sample of 1.8 needs a gain of 0.5, and that is held for look
        // samples on both sides unless a louder neighbour asks for less.
        const double need = ceiling / a;
        for (long long j = i - look; j <= i + look; ++j) {
            if (!periodic && (j < 0 || j >= n)) continue;
            double& h = hold[static_cast<std::size_t>(at(j))];
            h = std::min(h, need);
        }
    }
    std::vector<double> smooth(static_cast<std::size_t>(n));
    double sum = 0.0;
    const double width = static_cast<double>(2 * look + 1);
    // Adds up the window around sample 0. The loop below then slides it by adding the value that
    // enters and dropping the one that leaves, so the cost does not grow with the look-ahead.
    for (long long j = -look; j <= look; ++j) sum += hold[static_cast<std::size_t>(at(j))];
    for (long long i = 0; i < n; ++i) {
        smooth[static_cast<std::size_t>(i)] = sum / width;
        sum +=
            hold[static_cast<std::size_t>(at(i + look + 1))] - hold[static_cast<std::size_t>(at(i - look))];
    }

    // Slow recovery so the gain does not flutter between peaks; only ever lowers the gain further.
    const double k = 1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 1e-4) * kRate));
    double g = 1.0;
    // For a loop the first pass only brings g to the value it has at the end, and the second
    // overwrites the gains starting from there.
    const int passes = periodic ? 2 : 1;
    std::vector<double> gain(static_cast<std::size_t>(n));
    for (int pass = 0; pass < passes; ++pass) {
        for (long long i = 0; i < n; ++i) {
            // The gain drops at once to the smoothed value but climbs back towards 1 by only the
            // share k per sample.
            g = std::min(smooth[static_cast<std::size_t>(i)], g + (1.0 - g) * k);
            gain[static_cast<std::size_t>(i)] = g;
        }
    }
    for (long long i = 0; i < n; ++i) {
        buf[static_cast<std::size_t>(i)] =
            static_cast<float>(buf[static_cast<std::size_t>(i)] * gain[static_cast<std::size_t>(i)]);
    }
}

double SoftClip(double x, double ceiling) {
    const double knee = 0.8 * ceiling;
    const double a = std::fabs(x);
    if (a <= knee) return x;
    const double room = ceiling - knee;
    // Value and slope both match the straight part at the knee. With a ceiling of 1, an input of 1
    // gives 0.8 + 0.2 * tanh(1), about 0.95.
    return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

float Peak(const Buffer& buf) {
    float p = 0.0f;
    for (float v : buf) p = std::max(p, std::fabs(v));
    return p;
}

void Scale(Buffer& buf, double gain) {
    for (float& v : buf) v = static_cast<float>(v * gain);
}

void FadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = buf.size();
    // In a buffer shorter than its fades the two ramps overlap and their gains multiply.
    const std::size_t in = std::min(n, static_cast<std::size_t>(Samples(fadeInSeconds)));
    const std::size_t out = std::min(n, static_cast<std::size_t>(Samples(fadeOutSeconds)));
    // The first and last samples land exactly on zero.
    for (std::size_t i = 0; i < in; ++i) {
        buf[i] = static_cast<float>(buf[i] * RampIn(static_cast<double>(i), static_cast<double>(in)));
    }
    for (std::size_t i = 0; i < out; ++i) {
        buf[n - 1 - i] =
            static_cast<float>(buf[n - 1 - i] * RampIn(static_cast<double>(i), static_cast<double>(out)));
    }
}

}  // namespace make_sounds
