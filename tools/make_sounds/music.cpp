#include "music.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "instruments.h"

namespace make_sounds {

namespace {

constexpr int kBpm = 120;
constexpr int kBars = 16;
constexpr int kEighth = kRate * 60 / kBpm / 2;  // 11025 samples: every onset is a whole sample
constexpr int kBar = 8 * kEighth;
constexpr double kEighthSeconds = static_cast<double>(kEighth) / kRate;

struct Chord {
    std::vector<int> voicing;  // MIDI notes around middle C
    int root;                  // bass note
};

// Close voicings that move by step from chord to chord.
const Chord kFmaj7{{53, 57, 60, 64}, 41};
const Chord kDm7{{53, 57, 60, 62}, 38};
const Chord kBbmaj7{{50, 53, 57, 62}, 46};
const Chord kC6{{55, 57, 60, 64}, 36};
const Chord kAm7{{55, 57, 60, 64}, 45};
const Chord kGm7{{53, 55, 58, 62}, 43};
const Chord kC7{{52, 55, 58, 60}, 36};
const Chord kCsus4{{53, 55, 60}, 36};
const Chord kC{{52, 55, 60, 64}, 36};

// Two chords per bar (first and second half); most bars hold one chord.
struct BarChords {
    const Chord* first;
    const Chord* second;
};

const BarChords kProgression[kBars] = {
    {&kFmaj7, &kFmaj7}, {&kDm7, &kDm7},       {&kBbmaj7, &kBbmaj7}, {&kC6, &kC6},
    {&kFmaj7, &kFmaj7}, {&kAm7, &kAm7},       {&kBbmaj7, &kBbmaj7}, {&kGm7, &kC7},
    {&kDm7, &kDm7},     {&kBbmaj7, &kBbmaj7}, {&kFmaj7, &kFmaj7},   {&kC, &kC},
    {&kDm7, &kDm7},     {&kBbmaj7, &kBbmaj7}, {&kGm7, &kGm7},       {&kCsus4, &kC},
};

struct Note {
    int bar;
    double eighth;  // onset within the bar
    double len;     // in eighths
    int midi;
};

constexpr int G4 = 67, A4 = 69, Bb4 = 70, C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81;

// The tune: two eight-bar phrases; the last bar leads back into the first.
const std::vector<Note> kMelody = {
    {0, 0, 2, A4},  {0, 2, 2, C5},  {0, 4, 3, F5},  {0, 7, 1, E5},  {1, 0, 3, D5},   {1, 3, 1, C5},
    {1, 4, 4, A4},  {2, 0, 2, Bb4}, {2, 2, 2, D5},  {2, 4, 2, F5},  {2, 6, 2, A5},   {3, 0, 3, G5},
    {3, 3, 1, F5},  {3, 4, 2, E5},  {3, 6, 2, C5},  {4, 0, 2, A4},  {4, 2, 2, C5},   {4, 4, 2, F5},
    {4, 6, 2, G5},  {5, 0, 3, A5},  {5, 3, 1, G5},  {5, 4, 4, E5},  {6, 0, 2, F5},   {6, 2, 2, D5},
    {6, 4, 2, Bb4}, {6, 6, 2, D5},  {7, 0, 3, C5},  {7, 3, 1, D5},  {7, 4, 2, E5},   {7, 6, 2, G5},
    {8, 0, 3, F5},  {8, 3, 1, E5},  {8, 4, 2, D5},  {8, 6, 2, A4},  {9, 0, 2, Bb4},  {9, 2, 1, C5},
    {9, 3, 1, D5},  {9, 4, 4, F5},  {10, 0, 2, E5}, {10, 2, 2, F5}, {10, 4, 2, A5},  {10, 6, 2, G5},
    {11, 0, 3, G5}, {11, 3, 1, A5}, {11, 4, 2, G5}, {11, 6, 2, E5}, {12, 0, 2, D5},  {12, 2, 2, F5},
    {12, 4, 3, A5}, {12, 7, 1, G5}, {13, 0, 3, F5}, {13, 3, 1, D5}, {13, 4, 4, Bb4}, {14, 0, 2, Bb4},
    {14, 2, 2, D5}, {14, 4, 2, G5}, {14, 6, 2, F5}, {15, 0, 4, F5}, {15, 4, 2, E5},  {15, 6, 1, C5},
    {15, 7, 1, G4},
};

long long At(int bar, double eighth) {
    return static_cast<long long>(bar) * kBar + std::llround(eighth * kEighth);
}

double Rms(const Buffer& b) {
    double sum = 0.0;
    for (float v : b) sum += static_cast<double>(v) * v;
    return b.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(b.size()));
}

struct Buses {
    Buffer lead, keys, pad, bass, harp, kick, snap, shaker;
    explicit Buses(std::size_t n) : lead(n), keys(n), pad(n), bass(n), harp(n), kick(n), snap(n), shaker(n) {}
};

// Every voice is mixed around the loop, so whatever rings past the last bar sounds at the start.
void Voice(Buffer& bus, const Buffer& note, long long at, double gain = 1.0) {
    MixInto(bus, note, at, gain, true);
}

void Lead(Buses& b, Rng& rng) {
    for (const Note& n : kMelody) {
        const bool downbeat = n.eighth == 0;
        const bool onBeat = std::fmod(n.eighth, 2.0) == 0.0;
        const double vel = (downbeat ? 0.95 : onBeat ? 0.85 : 0.72) + rng.Range(-0.04, 0.04);
        const double len = n.len * kEighthSeconds * 0.92;
        Voice(b.lead, Mallet(MidiToHz(n.midi), len, vel, rng), At(n.bar, n.eighth));
    }
}

void Keys(Buses& b, Rng& rng) {
    for (int bar = 0; bar < kBars; ++bar) {
        const BarChords& c = kProgression[bar];
        struct Hit {
            const Chord* chord;
            double eighth, len, vel;
        };
        std::vector<Hit> hits;
        if (c.first == c.second) {
            hits = {{c.first, 0, 2.8, 0.6}, {c.first, 3, 4.6, 0.48}};
        } else {
            hits = {{c.first, 0, 3.6, 0.6}, {c.second, 4, 3.6, 0.52}};
        }
        for (const Hit& h : hits) {
            for (std::size_t k = 0; k < h.chord->voicing.size(); ++k) {
                // A slight upward roll, as a relaxed hand plays a chord.
                const long long at = At(bar, h.eighth) + static_cast<long long>(k) * Samples(0.007) +
                                     Samples(rng.Range(0.0, 0.003));
                const double vel = h.vel + rng.Range(-0.04, 0.04);
                Voice(b.keys, ElectricPiano(MidiToHz(h.chord->voicing[k]), h.len * kEighthSeconds, vel), at);
            }
        }
    }
}

void PadLayer(Buses& b) {
    for (int bar = 0; bar < kBars; ++bar) {
        const BarChords& c = kProgression[bar];
        const bool split = c.first != c.second;
        for (int half = 0; half < (split ? 2 : 1); ++half) {
            const Chord* chord = half == 0 ? c.first : c.second;
            const double len = (split ? 4.0 : 8.0) * kEighthSeconds - 0.05;
            for (int note : chord->voicing) {
                Voice(b.pad, Pad(MidiToHz(note), len, 1.0), At(bar, half * 4.0));
            }
        }
    }
}

void BassLine(Buses& b, Rng& rng) {
    for (int bar = 0; bar < kBars; ++bar) {
        const BarChords& c = kProgression[bar];
        struct Hit {
            int note;
            double eighth, len, vel;
        };
        std::vector<Hit> hits;
        if (c.first == c.second) {
            hits = {{c.first->root, 0, 2.6, 1.0},
                    {c.first->root, 3, 0.9, 0.75},
                    {c.first->root + 7, 6, 1.6, 0.8}};
        } else {
            hits = {{c.first->root, 0, 2.6, 1.0},
                    {c.first->root, 3, 0.9, 0.7},
                    {c.second->root, 4, 2.6, 0.95},
                    {c.second->root, 7, 0.9, 0.7}};
        }
        for (const Hit& h : hits) {
            Voice(b.bass, Bass(MidiToHz(h.note), h.len * kEighthSeconds, h.vel + rng.Range(-0.03, 0.03)),
                  At(bar, h.eighth));
        }
    }
}

// Second phrase only: a harp picks the chord tones in eighths above the keys.
void Harp(Buses& b, Rng& rng) {
    const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 8; bar < kBars; ++bar) {
        const BarChords& c = kProgression[bar];
        for (int e = 0; e < 8; ++e) {
            const Chord* chord = e < 4 ? c.first : c.second;
            const std::size_t idx = static_cast<std::size_t>(pattern[e]) % chord->voicing.size();
            const double vel = (e % 2 == 0 ? 0.55 : 0.42) + rng.Range(-0.05, 0.05);
            Voice(b.harp, Pluck(MidiToHz(chord->voicing[idx] + 12), 1.2, vel, 0.35, rng), At(bar, e));
        }
    }
}

void Drums(Buses& b, Rng& rng) {
    for (int bar = 0; bar < kBars; ++bar) {
        Voice(b.kick, Kick(1.0), At(bar, 0));
        Voice(b.kick, Kick(0.8), At(bar, 4));
        if (bar % 4 == 3) Voice(b.kick, Kick(0.45), At(bar, 7));
        for (double e : {2.0, 6.0}) {
            Voice(b.snap, Snap(0.9 + rng.Range(-0.05, 0.05), rng), At(bar, e) + Samples(0.004));
        }
        // Shaker in eighths, pushing on the off-beats; sixteenths into the turnaround.
        const bool fill = bar == kBars - 1;
        for (int s = 0; s < 16; ++s) {
            const bool eighth = s % 2 == 0;
            if (!eighth && !(fill && s >= 8)) continue;
            const double vel = (s % 4 == 2 ? 0.9 : eighth ? 0.55 : 0.4) + rng.Range(-0.08, 0.08);
            const long long at = At(bar, s / 2.0) + Samples(rng.Range(-0.002, 0.002));
            Voice(b.shaker, Shaker(vel, rng), at);
        }
    }
}

}  // namespace

Music MakeMusic() {
    const std::size_t n = static_cast<std::size_t>(kBars) * kBar;
    Buses b(n);
    Rng rng(20240601);
    Lead(b, rng);
    Keys(b, rng);
    PadLayer(b);
    BassLine(b, rng);
    Harp(b, rng);
    Drums(b, rng);

    // Each part's loudness relative to the lead, and how much of it goes to the echo and the room.
    struct Part {
        const Buffer* bus;
        double relDb;
        double echo;
        double room;
    };
    const Part parts[] = {
        {&b.lead, 0.0, 0.3, 0.35},   {&b.keys, -6.0, 0.0, 0.3},    {&b.pad, -13.0, 0.0, 0.5},
        {&b.bass, -3.5, 0.0, 0.0},   {&b.harp, -11.0, 0.2, 0.45},  {&b.kick, -10.0, 0.0, 0.0},
        {&b.snap, -19.0, 0.0, 0.35}, {&b.shaker, -22.0, 0.0, 0.2},
    };
    const double leadRms = Rms(b.lead);
    Buffer dry(n), delaySend(n), reverbSend(n);
    for (const Part& p : parts) {
        const double r = Rms(*p.bus);
        const double g = r > 0 ? leadRms * DbToGain(p.relDb) / r : 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = g * (*p.bus)[i];
            dry[i] += static_cast<float>(v);
            delaySend[i] += static_cast<float>(p.echo * v);
            reverbSend[i] += static_cast<float>(p.room * v);
        }
    }

    // The effects run over the loop until their state repeats, so the tail of the last bar's echo
    // and reverb is what the first bar hears.
    EchoDelay delay(Samples(1.5 * kEighthSeconds), 0.32, 2800.0);
    Buffer echo = ProcessPeriodic(delaySend, 3, [&](double x) { return delay.Process(x); });
    for (std::size_t i = 0; i < n; ++i) reverbSend[i] += 0.5f * echo[i];  // echoes sit in the room too
    Reverb room(0.83, 0.35);
    Buffer wet = ProcessPeriodic(reverbSend, 2, [&](double x) { return room.Process(x); });

    // The room sits about 13 dB under the dry mix: present, never washy.
    const double wetGain = DbToGain(-13.0) * Rms(dry) / std::max(Rms(wet), 1e-9);
    Buffer mix(n);
    for (std::size_t i = 0; i < n; ++i) mix[i] = static_cast<float>(dry[i] + echo[i] + wetGain * wet[i]);

    Biquad dc;
    dc.HighPass(25.0, 0.7071);
    mix = ProcessPeriodic(mix, 2, [&](double x) { return dc.Process(x); });

    // Mastering: peaks to full scale, a soft knee over the top fifth, then the limiter to -1 dBFS.
    Scale(mix, 1.0 / Peak(mix));
    for (float& v : mix) v = static_cast<float>(SoftClip(v, 1.0));
    Scale(mix, DbToGain(1.5) * DbToGain(-1.0) / Peak(mix));
    Limit(mix, DbToGain(-1.0) * 0.995, 0.003, 0.12, true);
    return {std::move(mix), kBars, kBpm};
}

}  // namespace make_sounds
