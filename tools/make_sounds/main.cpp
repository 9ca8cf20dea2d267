// make_sounds: synthesises the game's music and sound effects (16-bit mono WAV) and a manifest with
// their levels. The music is written twice: as WAV, which the desktop game streams with nothing to
// decode as it plays, and as Ogg Vorbis, the web build's copy (a ninth of the download). Fixed seeds and no
// clock, so every run writes the same bytes.
//
//   make_sounds [--out DIR]      (default DIR: assets/audio, relative to the working directory)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "analysis.h"
#include "effects.h"
#include "music.h"
#include "ogg.h"
#include "wav.h"

namespace {

using namespace make_sounds;

constexpr double kMinEffectSeconds = 0.05;
constexpr double kMaxEffectSeconds = 1.5;
constexpr double kMaxPeakDb = -0.9;
constexpr int kMaxEdgeSample = 8;  // an effect starting or ending further from zero would click
// Vorbis quality of the web's music: transparent for this mix at about a ninth of the WAV's size.
constexpr float kMusicQuality = 0.4f;
// The coded music may differ from the synthesised samples by at most this much (error RMS
// against signal RMS); more means the encoder mangled it.
constexpr double kMinMusicSnrDb = 20.0;

struct Written {
    std::string file;
    std::string description;
    Levels levels;
};

std::string Format(const char* fmt, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

std::string Row(const Written& w) {
    const Levels& l = w.levels;
    return Format("%-18s %7.3f %8zu %7.2f %7.2f %7.2f %6d %6d  %s", w.file.c_str(), l.seconds, l.samples,
                  l.peakDb, l.rmsDb, l.shortRmsDb, l.first, l.last, w.description.c_str());
}

int Usage(std::ostream& out, int code) {
    out << "usage: make_sounds [--out DIR]\n"
           "Writes music.wav, music.ogg, one WAV per sound effect and manifest.txt into DIR "
           "(default: assets/audio).\n"
           "To regenerate the game's sounds, from the checkout: scripts/dev build && "
           "build/tools/make_sounds --out assets/audio\n"
           "(the Vorbis encoder comes from Debian's libvorbis-dev, which scripts/setup installs).\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path outDir = "assets/audio";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            return Usage(std::cout, 0);
        } else {
            std::cerr << "make_sounds: unknown or incomplete argument '" << arg << "'\n";
            return Usage(std::cerr, 2);
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "make_sounds: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }

    std::vector<std::string> problems;
    std::vector<Written> written;
    auto check = [&](const std::string& file, const std::string& description,
                     const std::vector<std::int16_t>& pcm) {
        written.push_back({file, description, Measure(pcm)});
        const Levels& l = written.back().levels;
        if (l.clipped > 0)
            problems.push_back(Format("%s: %zu samples at full scale", file.c_str(), l.clipped));
        if (l.peakDb > kMaxPeakDb) problems.push_back(Format("%s: peak %.2f dBFS", file.c_str(), l.peakDb));
    };
    auto write = [&](const std::string& file, const std::string& description, const Buffer& buf) {
        const std::vector<std::int16_t> pcm = Quantise(buf);
        std::string error;
        if (!WriteWav((outDir / file).string(), pcm, kRate, error)) {
            problems.push_back(error);
            return false;
        }
        check(file, description, pcm);
        return true;
    };

    const Music music = MakeMusic();
    const std::string musicDescription =
        Format("calm loop: mallet lead, electric piano, pad, bass, harp, soft drums; %d bars at %d BPM",
               music.bars, music.bpm);
    write("music.wav", musicDescription, music.samples);
    const std::vector<std::int16_t> synthesised = Quantise(music.samples);
    const LoopJoin wavJoin = MeasureLoop(synthesised);
    if (!wavJoin.Seamless()) problems.push_back("music.wav: the loop point jumps");

    // The Ogg copy is measured as the web build will decode it: read back from the file just written.
    std::vector<std::int16_t> musicPcm;
    double musicSnrDb = 0;
    {
        const std::string path = (outDir / "music.ogg").string();
        std::string error;
        int rate = 0;
        if (!WriteOgg(path, synthesised, kRate, kMusicQuality, error) ||
            !ReadOgg(path, musicPcm, rate, error)) {
            problems.push_back(error);
        } else if (rate != kRate || musicPcm.size() != synthesised.size()) {
            problems.push_back(Format("music.ogg: decodes to %zu samples at %d Hz, not %zu at %d",
                                      musicPcm.size(), rate, synthesised.size(), kRate));
        } else {
            double signal = 0, noise = 0;
            for (std::size_t i = 0; i < musicPcm.size(); ++i) {
                const double d = musicPcm[i] - synthesised[i];
                signal += static_cast<double>(synthesised[i]) * synthesised[i];
                noise += d * d;
            }
            musicSnrDb = 10 * std::log10(signal / std::max(noise, 1.0));
            if (musicSnrDb < kMinMusicSnrDb)
                problems.push_back(Format("music.ogg: only %.1f dB above its coding error", musicSnrDb));
            check("music.ogg", "the same music, coded for the web build", musicPcm);
        }
    }
    const LoopJoin oggJoin = MeasureLoop(musicPcm);
    if (!oggJoin.Seamless()) problems.push_back("music.ogg: the loop point jumps");

    for (const Effect& e : MakeEffects()) {
        if (!write(e.name + ".wav", e.description, e.samples)) continue;
        const Levels& l = written.back().levels;
        if (l.seconds < kMinEffectSeconds || l.seconds > kMaxEffectSeconds) {
            problems.push_back(Format("%s.wav: %.3f s long", e.name.c_str(), l.seconds));
        }
        if (std::abs(l.first) > kMaxEdgeSample || std::abs(l.last) > kMaxEdgeSample) {
            problems.push_back(Format("%s.wav: starts at %d, ends at %d", e.name.c_str(), l.first, l.last));
        }
    }

    std::string manifest;
    manifest += "# Game audio, synthesised by tools/make_sounds; regenerate, do not edit:\n";
    manifest += "#   build/tools/make_sounds --out assets/audio\n";
    manifest += Format(
        "# WAV files: 16-bit PCM, mono, 44100 Hz; effects are named after the game's effect entries.\n"
        "# The music is streamed: music.wav on the desktop, music.ogg (Ogg Vorbis, mono, quality %.1f) in "
        "the\n"
        "# web build, whose package leaves music.wav out; music.ogg's levels are of its decoded samples.\n"
        "# Levels in dBFS; short = loudest 50 ms RMS.\n",
        static_cast<double>(kMusicQuality));
    manifest += "#\n";
    manifest += Format("# %-16s %7s %8s %7s %7s %7s %6s %6s  %s\n", "file", "seconds", "samples", "peak",
                       "rms", "short", "first", "last", "sound");
    for (const Written& w : written) manifest += Row(w) + "\n";
    std::uintmax_t total = 0;
    for (const Written& w : written) {
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(outDir / w.file, sizeError);
        if (!sizeError) total += size;
    }
    manifest += "#\n";
    manifest += Format("# music loop: %d bars of 4/4 at %d BPM = %zu samples, so it ends on a bar line.\n",
                       music.bars, music.bpm, synthesised.size());
    manifest += Format(
        "# music coding: the decoded samples are %.1f dB above their difference from the synthesised ones.\n",
        musicSnrDb);
    for (const auto& [file, join] : {std::pair{"music.wav", wavJoin}, std::pair{"music.ogg", oggJoin}})
        manifest += Format(
            "# loop join of %s: last->first sample step %d (largest step within 10 ms of the join: %d), "
            "slope change %d (largest nearby: %d): %s\n",
            file, join.joinStep, join.nearStep, join.joinCurve, join.nearCurve,
            join.Seamless() ? "seamless" : "JUMPS");
    manifest += Format("# total size: %ju bytes\n", total);
    {
        std::ofstream file(outDir / "manifest.txt", std::ios::binary | std::ios::trunc);
        file << manifest;
        if (!file) problems.push_back("cannot write manifest.txt");
    }

    std::cout << manifest;
    for (const std::string& p : problems) std::cerr << "make_sounds: " << p << "\n";
    return problems.empty() ? 0 : 1;
}
