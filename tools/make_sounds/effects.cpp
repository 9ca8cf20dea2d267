#include "effects.h"

#include <algorithm>
#include <cmath>

#include "analysis.h"
#include "instruments.h"

namespace make_sounds {

namespace {

// Notes of F major pentatonic (the music's key), so effects sit well over the music.
constexpr int F4 = 65, A4 = 69, C5 = 72, D5 = 74, F5 = 77, G5 = 79, A5 = 81, C6 = 84, D6 = 86, F6 = 89,
              G6 = 91, A6 = 93, C7 = 96, D7 = 98, F7 = 101, G4 = 67;

constexpr double kCeilingDb = -1.0;
constexpr double kTargetShortRmsDb = -13.0;

void Place(Buffer& dst, const Buffer& src, double at, double gain) {
    MixInto(dst, src, Samples(at), gain, false);
}

Buffer Silence(double seconds) {
    return Buffer(static_cast<std::size_t>(Samples(seconds)), 0.0f);
}

double T(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Exponential glide from `from` to `to` Hz over `len` seconds, then holds `to`.
double Glide(double t, double from, double to, double len) {
    const double u = std::clamp(t / len, 0.0, 1.0);
    return from * std::pow(to / from, u);
}

// Loudness: the loudest 50 ms reaches the target (plus a per-effect trim), but transients may be
// pulled down by the limiter by at most 3 dB; then the edges are faded to exact silence, the end
// over the last 15 % so a tail never stops short.
Buffer Finish(Buffer buf, double trimDb) {
    Biquad dc;
    dc.HighPass(30.0, 0.7071);
    for (float& v : buf) v = static_cast<float>(dc.Process(v));
    const double fadeOut = std::clamp(0.15 * static_cast<double>(buf.size()) / kRate, 0.012, 0.12);
    FadeEdges(buf, 0.001, fadeOut);
    const double ceiling = DbToGain(kCeilingDb);
    const double shortRms = MaxShortRms(buf);
    const double peak = Peak(buf);
    if (shortRms <= 0.0 || peak <= 0.0) return buf;
    const double loudGain = DbToGain(kTargetShortRmsDb + trimDb) / shortRms;
    const double peakGain = ceiling * DbToGain(3.0) / peak;
    Scale(buf, std::min(loudGain, peakGain));
    Limit(buf, ceiling * 0.995, 0.0015, 0.06, false);
    FadeEdges(buf, 0.001, fadeOut);
    return buf;
}

// A soft "tock": a pitch-dropping sine with a pinch of bright noise at the very start.
Buffer ButtonClick() {
    Buffer out = Silence(0.085);
    Osc tone, over;
    Biquad hp;
    hp.HighPass(3000.0, 0.7);
    Rng rng(101);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double f = 640.0 + 900.0 * ExpDecay(t, 0.01);
        const double body = ExpDecay(t, 0.016) * tone.Next(f) + 0.3 * ExpDecay(t, 0.006) * over.Next(2.3 * f);
        const double tick = 0.35 * ExpDecay(t, 0.0015) * hp.Process(rng.Bipolar());
        out[i] = static_cast<float>(RampIn(t, 0.0006) * (body + tick));
    }
    return out;
}

// Fanfare: three quick brass notes up the F major triad into a held high F, doubled by bells,
// with a low thump under the arrival and a shower of sparkles.
Buffer Win() {
    Buffer out = Silence(1.5);
    const struct {
        int note;
        double at;
        double len;
        double vel;
    } notes[] = {{F4, 0.0, 0.1, 0.8}, {A4, 0.11, 0.1, 0.85}, {C5, 0.22, 0.12, 0.9}, {F5, 0.36, 0.8, 1.0}};
    for (const auto& n : notes) {
        Place(out, Brass(MidiToHz(n.note), n.len, n.vel), n.at, 0.55);
        Place(out, Chime(MidiToHz(n.note + 12), 0.35, n.vel, 0.9), n.at, 0.22);
    }
    // The held chord under the last note.
    for (int note : {A4, C5}) Place(out, Brass(MidiToHz(note), 0.78, 0.7), 0.37, 0.3);
    Place(out, Kick(1.0), 0.36, 0.35);
    Rng rng(202);
    const int sparkle[] = {F6, G6, A6, C7, D7, F7};
    for (int k = 0; k < 9; ++k) {
        const double at = 0.42 + 0.07 * k + rng.Range(0.0, 0.03);
        const int note = sparkle[rng.NextU64() % std::size(sparkle)];
        Place(out, Chime(MidiToHz(note), 0.12, rng.Range(0.5, 1.0), 0.6), at, 0.1);
    }
    return out;
}

// Panel closing: a short downward "fwup", a falling sine with a falling breath of noise.
Buffer Close() {
    Buffer out = Silence(0.26);
    Osc tone, over;
    Biquad bp;
    Rng rng(303);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double f = Glide(t, 720.0, 330.0, 0.19);
        const double body = RampIn(t, 0.004) * ExpDecay(t, 0.07) * (tone.Next(f) + 0.18 * over.Next(2 * f));
        bp.BandPass(Glide(t, 2600.0, 700.0, 0.22), 1.2);
        const double air =
            2.0 * RampIn(t, 0.025) * ExpDecay(std::max(0.0, t - 0.025), 0.06) * bp.Process(rng.Bipolar());
        out[i] = static_cast<float>(body + air);
    }
    return out;
}

// Coins: a bright two-note "ding-ding" over a handful of small metallic clinks.
Buffer Coin() {
    Buffer out = Silence(0.6);
    Place(out, Chime(MidiToHz(C6), 0.05, 0.8, 1.3), 0.0, 0.5);
    Place(out, Chime(MidiToHz(F6), 0.15, 1.0, 1.3), 0.075, 0.55);
    Rng rng(404);
    const double times[] = {0.01, 0.055, 0.11, 0.175, 0.25, 0.34};
    double vel = 0.6;
    for (double at : times) {
        Place(out, Clink(rng.Range(3000.0, 5200.0), vel), at + rng.Range(0.0, 0.012), 1.0);
        vel *= 0.8;
    }
    return out;
}

// Daily gift: a harp glissando up F pentatonic that opens into a bell chord and twinkles.
Buffer Daily() {
    Buffer out = Silence(1.4);
    Rng rng(505);
    const int gliss[] = {F4, G4, A4, C5, D5, F5, G5, A5, C6, D6, F6};
    for (std::size_t k = 0; k < std::size(gliss); ++k) {
        const double at = 0.045 * static_cast<double>(k);
        Place(out, Pluck(MidiToHz(gliss[k]), 1.35 - at, 0.45 + 0.03 * static_cast<double>(k), 0.5, rng), at,
              0.6);
    }
    for (int note : {F5, A5, C6, F6}) Place(out, Chime(MidiToHz(note), 0.45, 0.8, 0.8), 0.5, 0.22);
    const int twinkle[] = {C7, D7, F7};
    for (int k = 0; k < 6; ++k) {
        const double at = 0.6 + 0.09 * k + rng.Range(0.0, 0.03);
        Place(out, Chime(MidiToHz(twinkle[rng.NextU64() % std::size(twinkle)]), 0.1, 0.7, 0.5), at, 0.09);
    }
    return out;
}

// A shot: an upward "thwip" with a rising whoosh, over in a fifth of a second.
Buffer ClickBox() {
    Buffer out = Silence(0.2);
    Osc tone, over;
    Biquad bp;
    Rng rng(606);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double f = Glide(t, 260.0, 800.0, 0.07);
        const double body = RampIn(t, 0.002) * ExpDecay(t, 0.045) * (tone.Next(f) + 0.25 * over.Next(2 * f));
        bp.BandPass(Glide(t, 900.0, 3800.0, 0.12), 1.5);
        const double air =
            2.0 * RampIn(t, 0.015) * ExpDecay(std::max(0.0, t - 0.015), 0.04) * bp.Process(rng.Bipolar());
        out[i] = static_cast<float>(body + air);
    }
    return out;
}

// A merge: a liquid upward pop that blooms into a rising fifth of bright chimes. Short, because
// chained merges play it in quick succession.
Buffer EatBox() {
    Buffer out = Silence(0.5);
    Osc pop;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        out[i] += static_cast<float>(0.7 * RampIn(t, 0.001) * ExpDecay(t, 0.028) *
                                     pop.Next(Glide(t, 420.0, 980.0, 0.03)));
    }
    Place(out, Chime(MidiToHz(G5), 0.12, 0.9, 1.0), 0.012, 0.45);
    Place(out, Chime(MidiToHz(D6), 0.15, 1.0, 1.0), 0.06, 0.5);
    Place(out, Chime(MidiToHz(G6 + 12), 0.08, 0.6, 0.5), 0.085, 0.12);
    return out;
}

// Compliments climb: each is a mallet-plus-bell arpeggio, longer and richer the better the shot.
Buffer Arpeggio(double length, const std::vector<int>& notes, double step, double lastTau, int sparkles,
                std::uint64_t seed) {
    Buffer out = Silence(length);
    Rng rng(seed);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const bool last = k + 1 == notes.size();
        const double at = step * static_cast<double>(k);
        const double tau = last ? lastTau : 0.18;
        Place(out, Mallet(MidiToHz(notes[k] - 12), last ? lastTau : 0.1, 0.9, rng), at, 0.35);
        Place(out, Chime(MidiToHz(notes[k]), tau, 0.9 + 0.1 * (last ? 1 : 0), 1.0), at, 0.4);
    }
    const int high[] = {F6, A6, C7, D7, F7};
    const double start = step * static_cast<double>(notes.size());
    for (int k = 0; k < sparkles; ++k) {
        const double at = start + 0.06 * k + rng.Range(0.0, 0.025);
        if (at > length - 0.15) break;
        Place(out, Chime(MidiToHz(high[(sparkles - k) % std::size(high)]), 0.1, rng.Range(0.6, 1.0), 0.6), at,
              0.12);
    }
    return out;
}

Buffer EatCool() {
    return Arpeggio(0.6, {A5, D6}, 0.09, 0.25, 1, 707);
}

Buffer EatGreat() {
    return Arpeggio(0.85, {F5, A5, C6}, 0.085, 0.32, 3, 808);
}

Buffer EatPerfect() {
    Buffer out = Arpeggio(1.2, {F5, A5, C6, F6}, 0.08, 0.4, 9, 909);
    // A soft chord swells under the top note.
    for (int note : {F4, A4, C5}) Place(out, Pad(MidiToHz(note), 0.45, 0.8), 0.28, 0.18);
    return out;
}

// Clock: a woodblock tick-tock, high then low.
Buffer TimeTick() {
    Buffer out = Silence(0.45);
    Rng rng(1010);
    Place(out, Woodblock(1900.0, 1.0, rng), 0.0, 1.0);
    Place(out, Woodblock(1350.0, 0.85, rng), 0.25, 1.0);
    return out;
}

// A booster: a wobbling FM sweep rising two octaves with a trail of sparkles, landing on a bell.
Buffer Item() {
    Buffer out = Silence(0.8);
    Osc car, mod;
    Biquad bp;
    Rng rng(1111);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = T(i);
        const double wobble = 1.0 + 0.015 * std::sin(kTwoPi * 12.0 * t);
        const double f = Glide(t, 330.0, 1320.0, 0.45) * wobble;
        const double env = RampIn(t, 0.03) * (1.0 - RampIn(t - 0.32, 0.3));
        const double index = 0.4 + 0.9 * ExpDecay(t, 0.3);
        const double sweep = car.NextPm(f, index * mod.Next(2.0 * f));
        bp.BandPass(2.0 * f, 2.0);
        const double air = 0.6 * bp.Process(rng.Bipolar());
        out[i] = static_cast<float>(0.55 * env * (sweep + air));
    }
    const int steps[] = {F5, A5, C6, D6, F6};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        Place(out, Chime(MidiToHz(steps[k]), 0.12, 0.7, 0.7), 0.08 * static_cast<double>(k + 1), 0.25);
    }
    for (int note : {F6, A6}) Place(out, Chime(MidiToHz(note), 0.25, 1.0, 0.8), 0.46, 0.28);
    return out;
}

}  // namespace

std::vector<Effect> MakeEffects() {
    // Order and names are the game's effect list; the game looks effects up by position.
    std::vector<Effect> effects;
    auto add = [&](const char* name, const char* description, Buffer raw, double trimDb) {
        effects.push_back({name, description, Finish(std::move(raw), trimDb)});
    };
    add("button_click", "soft wooden tock", ButtonClick(), -2.0);
    add("win", "brass fanfare up to a held high note, bells and sparkles", Win(), 0.0);
    add("close", "short falling fwup", Close(), -2.0);
    add("coin", "bright ding-ding over jingling coin clinks", Coin(), -1.0);
    add("daily", "harp glissando into a bell chord and twinkles", Daily(), 0.0);
    add("click_box", "quick rising thwip with a whoosh", ClickBox(), -1.5);
    add("eat_box", "liquid pop blooming into a rising chime", EatBox(), 0.0);
    add("eat_cool", "two-note mallet and bell hop", EatCool(), 0.0);
    add("eat_great", "three-note rising arpeggio with sparkles", EatGreat(), 0.0);
    add("eat_perffect", "four-note arpeggio, chord swell and a sparkle shower", EatPerfect(), 0.5);
    add("time", "woodblock tick-tock", TimeTick(), -1.0);
    add("item", "wobbling magic sweep rising into a bell", Item(), 0.0);
    return effects;
}

}  // namespace make_sounds
