#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Resources.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr int kFrequency = 44100;
// Every sound of the game is mono: a mono mixer keeps the clips as they are on disk (no conversion
// at load, half the memory of stereo) and the system spreads its output over the speakers. A
// device that insists on stereo gets it, and the clips are converted as before.
constexpr int kChannels = 1;
constexpr int kChunkSize = 1024;
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;

// One mixer channel and what plays on it, by our own books.
struct Voice {
    const AudioSource* owner = nullptr;
    AudioClipRef clip;  // keeps the samples alive while the mixer reads them
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    // The shot's volumeScale, kept so that ApplyVolumes can multiply it with whatever volume the
    // source has later.
    float scale = 1;
    double started = 0;  // real time, moved on by the time spent paused
    double pausedAt = 0;
    int volume = 0;  // 0..MIX_MAX_VOLUME as applied

    // A paused voice is measured at the moment it was paused, so it never runs out while waiting.
    // A 3 s clip started at 10 and paused at 11 has used 1 s, however late it is asked.
    bool Sounding(double now) const {
        if (!clip) return false;
        if (loop) return true;
        return (paused ? pausedAt : now) - started < clip->length();
    }
};

struct State {
    bool open = false;
    bool asleep = false;  // the app is in the background: the mixer is held, the books are not
    std::vector<Voice> voices = std::vector<Voice>(kStartChannels);
    Voice stream;                    // the mixer's one music stream, as Audio::kStreamChannel
    std::vector<AudioClip*> loaded;  // clips holding mixer samples: freed before the mixer closes
    std::vector<AudioClip*> silent;  // clips read without a mixer: given samples when it opens
    std::unordered_map<std::string, AudioClipRef> clips;  // misses are kept as null: reported once
    fs::path clipsRoot;                                   // the root the cache was filled from
    fs::path root;
    bool warnedFull = false;
};

State& S() {
    static auto* s = new State();  // sources may outlive static teardown
    return *s;
}

double Now() {
    return Time::realtimeSinceStartup;
}

// Values outside 0..1 are clamped before scaling, so a volume times a shot's scale above 1 plays
// at full loudness. With a maximum of 128, 0.5 becomes 64.
int ToMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

bool IsStream(int ch) {
    return ch == Audio::kStreamChannel;
}

// Our books of a channel (or of the stream); null for a number that is neither.
Voice* VoiceAt(int ch) {
    State& s = S();
    if (IsStream(ch)) return &s.stream;
    if (ch < 0 || static_cast<size_t>(ch) >= s.voices.size()) return nullptr;
    return &s.voices[static_cast<size_t>(ch)];
}

// The mixer's side of a channel or of the stream; nothing without a mixer.
void MixVolume(int ch, int v) {
    if (!S().open) return;
    if (IsStream(ch))
        Mix_VolumeMusic(v);
    else
        Mix_Volume(ch, v);
}

void MixPause(int ch, bool pause) {
    if (!S().open || (!pause && S().asleep)) return;
    if (IsStream(ch))
        pause ? Mix_PauseMusic() : Mix_ResumeMusic();
    else
        pause ? Mix_Pause(ch) : Mix_Resume(ch);
}

void SetVolume(int ch, int v) {
    Voice& voice = *VoiceAt(ch);
    if (voice.volume == v) return;
    voice.volume = v;
    MixVolume(ch, v);
}

void Release(int ch) {
    Voice* voice = VoiceAt(ch);
    if (!voice) return;
    if (S().open) {
        if (!IsStream(ch))
            Mix_HaltChannel(ch);
        else if (voice->clip)
            Mix_HaltMusic();
    }
    *voice = Voice{};
}

bool Owns(int ch, const AudioSource* src, bool oneShot) {
    const Voice* v = VoiceAt(ch);
    return v && v->clip && v->owner == src && v->oneShot == oneShot;
}

// Doubles the channels: 32, 64, 128, 256, then refuses. The voices are resized only after the
// mixer has agreed, so both keep the same count. Resizing moves the voices, so a Voice reference
// taken before Allocate must not be used after it.
bool Grow() {
    State& s = S();
    int n = static_cast<int>(s.voices.size());
    if (n >= kMaxChannels) return false;
    int next = std::min(kMaxChannels, n * 2);
    if (s.open && Mix_AllocateChannels(next) != next) return false;
    s.voices.resize(static_cast<size_t>(next));
    return true;
}

// A channel that neither our books nor the mixer use; one whose sound our books have ended but
// the mixer still drains comes second; then more channels.
int Allocate() {
    State& s = S();
    const double now = Now();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < s.voices.size(); ++i) {
            Voice& v = s.voices[i];
            if (v.Sounding(now)) continue;
            if (pass == 0 && s.open && Mix_Playing(static_cast<int>(i))) continue;
            // Release blanks the voice, so the callers need to set only the fields that differ
            // from the defaults.
            Release(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    // Growing appends blank voices, so the old size is the index of the first new channel.
    size_t first = s.voices.size();
    if (Grow()) return static_cast<int>(first);
    if (!s.warnedFull) {
        s.warnedFull = true;
        Log::Warning("Audio: all " + std::to_string(s.voices.size()) +
                     " channels are busy; a sound was dropped");
    }
    return -1;
}

void StartVoice(int ch, const AudioClip& clip, bool loop, int volume) {
    VoiceAt(ch)->volume = volume;
    if (!S().open) return;
    int started = 0;
    if (IsStream(ch)) {
        if (!clip.music()) return;
        Mix_VolumeMusic(volume);
        started = Mix_PlayMusic(clip.music(), loop ? -1 : 1);
    } else {
        if (!clip.chunk()) return;
        Mix_Volume(ch, volume);
        started = Mix_PlayChannel(ch, clip.chunk(), loop ? -1 : 0);
    }
    if (started < 0) {
        Log::Warning("Audio: could not play '" + clip.name() + "': " + Mix_GetError());
        return;
    }
    if (S().asleep) MixPause(ch, true);
}

// Reads four bytes, least significant first, whatever the byte order of the machine. The cast to
// unsigned char keeps bytes above 127 from being sign-extended. The caller must make sure that at
// + 4 is within the string.
uint32_t Le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Length of an Ogg Vorbis or Opus file from its first header and last page, without decoding.
double OggSeconds(const std::string& b) {
    if (b.size() < 64 || b.compare(0, 4, "OggS") != 0) return -1;
    size_t segments = static_cast<unsigned char>(b[26]);
    // An Ogg page header is 27 bytes plus one length byte per segment, and byte 26 holds the
    // segment count. The codec's own header starts right after.
    size_t data = 27 + segments;
    double rate = 0;
    int64_t preSkip = 0;
    if (b.size() >= data + 16 && b.compare(data, 7, "\x01vorbis") == 0) {
        rate = Le32(b, data + 12);
    } else if (b.size() >= data + 19 && b.compare(data, 8, "OpusHead") == 0) {
        rate = 48000;  // Opus granules always count 48 kHz samples
        preSkip = static_cast<unsigned char>(b[data + 10]) | (static_cast<unsigned char>(b[data + 11]) << 8);
    }
    size_t last = b.rfind("OggS");
    if (rate <= 0 || last == std::string::npos || last + 14 > b.size()) return -1;
    // The granule position is a 64-bit little-endian number at offset 6 of the page, and on the
    // last page it gives the sample count of the whole stream.
    int64_t granule =
        static_cast<int64_t>(Le32(b, last + 6)) | (static_cast<int64_t>(Le32(b, last + 10)) << 32);
    // Opus counts the pre-skip samples in its granule although they are not heard. A last granule
    // of 96312 with a pre-skip of 312 gives 96000 / 48000 = 2 s.
    return granule > preSkip ? static_cast<double>(granule - preSkip) / rate : 0;
}

// A PCM WAV file's length from its chunk headers, without reading its samples; -1 for anything
// else (other encodings, a damaged file), which the full read below then judges.
double PcmWavSeconds(std::ifstream& in, uintmax_t fileSize) {
    char head[12];
    if (!in.seekg(0) || !in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    uintmax_t at = 12;
    for (int chunks = 0; chunks < 64 && at + 8 <= fileSize; ++chunks) {
        std::string chunk(8, '\0');
        if (!in.seekg(static_cast<std::streamoff>(at)) || !in.read(chunk.data(), 8)) return -1;
        const uint32_t size = Le32(chunk, 4);
        if (chunk.compare(0, 4, "fmt ") == 0 && size >= 16) {
            std::string fmt(16, '\0');
            if (!in.read(fmt.data(), 16)) return -1;
            format = static_cast<unsigned char>(fmt[0]) | (static_cast<unsigned char>(fmt[1]) << 8);
            channels = static_cast<unsigned char>(fmt[2]) | (static_cast<unsigned char>(fmt[3]) << 8);
            rate = Le32(fmt, 4);
            bits = static_cast<unsigned char>(fmt[14]) | (static_cast<unsigned char>(fmt[15]) << 8);
        } else if (chunk.compare(0, 4, "data") == 0) {
            if ((format != 1 && format != 3) || channels <= 0 || rate == 0 || bits % 8 != 0 || bits == 0)
                return -1;
            const uintmax_t bytes = std::min<uintmax_t>(size, fileSize - (at + 8));
            return static_cast<double>(bytes) / (static_cast<double>(rate) * channels * (bits / 8));
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

// Without a mixer the samples are not needed, only how long they last.
double FileSeconds(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const uintmax_t fileSize = fs::file_size(file, ec);
    if (!ec) {
        double seconds = PcmWavSeconds(in, fileSize);
        if (seconds >= 0) return seconds;
    }
    in.clear();
    in.seekg(0);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    if (bytes.compare(0, 4, "OggS") == 0) {
        double s = OggSeconds(bytes);
        if (s < 0) error = "not an Ogg Vorbis or Opus stream";
        return s;
    }
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        return -1;
    }
    SDL_FreeWAV(buf);
    double frame = spec.freq * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8.0);
    return frame > 0 ? len / frame : 0;
}

// Mix_LoadWAV converts samples to the format of the open device, so the byte count is divided by
// the device's actual rate and not by the requested kFrequency.
double ChunkSeconds(const Mix_Chunk& c) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return 0;
    double frame = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
    return frame > 0 ? c.alen / frame : 0;
}

}  // namespace

// ---- clips -----------------------------------------------------------------------------------

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, float seconds)
    : name_(std::move(name)), chunk_(chunk), seconds_(seconds) {
    if (chunk_) S().loaded.push_back(this);
}

AudioClip::AudioClip(std::string name, Mix_Music* music, float seconds)
    : name_(std::move(name)), music_(music), streamed_(true), seconds_(seconds) {
    if (music_) S().loaded.push_back(this);
}

AudioClip::~AudioClip() {
    FreeSamples();
    auto& silent = S().silent;
    silent.erase(std::remove(silent.begin(), silent.end(), this), silent.end());
}

bool AudioClip::ReadSamples(std::string& error) {
    if (chunk_ || music_) return true;
    if (streamed_)
        music_ = Mix_LoadMUS(file_.c_str());
    else
        chunk_ = Mix_LoadWAV(file_.c_str());
    if (!chunk_ && !music_) {
        error = Mix_GetError();
        return false;
    }
    S().loaded.push_back(this);
    return true;
}

// The mixer's decoders go when it closes, so the samples go before: a clip kept past that (by a
// source, say) stays valid and silent.
void AudioClip::FreeSamples() {
    if (!chunk_ && !music_) return;
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
    chunk_ = nullptr;
    music_ = nullptr;
    auto& loaded = S().loaded;
    loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
}

// ---- the mixer -------------------------------------------------------------------------------

bool Audio::Init() {
    State& s = S();
    if (s.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silently");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.open = true;
    Mix_AllocateChannels(static_cast<int>(s.voices.size()));
    for (size_t i = 0; i < s.voices.size(); ++i) Mix_Volume(static_cast<int>(i), s.voices[i].volume);
    Mix_VolumeMusic(s.stream.volume);
    // Clips read before the mixer opened get their samples in place, so whoever holds them plays
    // them, and what our books say is looping starts to sound (a one-shot already under way is
    // let go: it would start late).
    for (AudioClip* clip : std::vector<AudioClip*>(s.silent)) {
        std::string error;
        if (!clip->ReadSamples(error))
            Log::Error("Audio: clip '" + clip->name() + "' could not be read from " + clip->file_ + ": " +
                       error);
    }
    s.silent.clear();
    auto resume = [](int ch) {
        const Voice& v = *VoiceAt(ch);
        if (!v.loop || !v.clip) return;
        StartVoice(ch, *v.clip, true, v.volume);
        if (v.paused) MixPause(ch, true);
    };
    for (size_t i = 0; i < s.voices.size(); ++i) resume(static_cast<int>(i));
    resume(kStreamChannel);
    const char* driver = SDL_GetCurrentAudioDriver();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    Log::Info(std::string("Audio: mixer open on the '") + (driver ? driver : "?") + "' driver (" +
              std::to_string(freq) + " Hz, " +
              (channels == 1 ? "mono" : std::to_string(channels) + " channels") + ")");
    return true;
}

void Audio::Shutdown() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    s.clips.clear();
    // Kept clips fall silent, and get their samples again if a mixer opens later.
    while (!s.loaded.empty()) {
        AudioClip* clip = s.loaded.back();
        clip->FreeSamples();
        if (!clip->file_.empty()) s.silent.push_back(clip);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool Audio::available() {
    return S().open;
}

void Audio::SetAsleep(bool asleep) {
    State& s = S();
    if (s.asleep == asleep) return;
    s.asleep = asleep;
    if (!s.open) return;
    if (asleep) {
        Mix_Pause(-1);
        Mix_PauseMusic();
        return;
    }
    // What a source paused itself stays paused.
    for (size_t i = 0; i < s.voices.size(); ++i)
        if (s.voices[i].clip && !s.voices[i].paused) Mix_Resume(static_cast<int>(i));
    if (s.stream.clip && !s.stream.paused) Mix_ResumeMusic();
}

void Audio::SetRoot(const fs::path& root) {
    if (S().root != root) UnloadAll();
    S().root = root;
}

fs::path Audio::Root() {
    return S().root.empty() ? Resources::Root() : S().root;
}

void Audio::UnloadAll() {
    S().clips.clear();
}

int Audio::channelCount() {
    return static_cast<int>(S().voices.size());
}

float Audio::ChannelVolume(int ch) {
    const Voice* voice = VoiceAt(ch);
    if (!voice) return 0;
    int v = voice->volume;
    if (S().open) v = IsStream(ch) ? Mix_VolumeMusic(-1) : Mix_Volume(ch, -1);
    return static_cast<float>(v) / MIX_MAX_VOLUME;
}

AudioClipRef Audio::LoadClip(const std::string& path) {
    return Load(path, false);
}

AudioClipRef Audio::LoadStream(const std::string& path) {
    return Load(path, true);
}

AudioClipRef Audio::Load(const std::string& path, bool stream) {
    State& s = S();
    const fs::path root = Root();
    if (s.clipsRoot != root) {
        s.clips.clear();
        s.clipsRoot = root;
    }
    // A clip decoded whole and the same file streamed are two clips.
    const std::string key = (stream ? "stream:" : "clip:") + path;
    if (auto it = s.clips.find(key); it != s.clips.end()) return it->second;
    AudioClipRef& slot = s.clips[key];

    fs::path base = root / path;
    std::vector<fs::path> candidates;
    if (base.extension() == ".wav" || base.extension() == ".ogg") candidates.push_back(base);
    candidates.push_back(fs::path(base.string() + ".wav"));
    candidates.push_back(fs::path(base.string() + ".ogg"));
    fs::path file;
    std::error_code ec;
    for (auto& c : candidates)
        if (fs::is_regular_file(c, ec)) {
            file = c;
            break;
        }
    if (file.empty()) {
        Log::Error("Audio: clip '" + path + "' not found (looked for " +
                   candidates[candidates.size() - 2].string() + " and .ogg)");
        return nullptr;
    }
    const std::string name = fs::path(path).stem().string();
    AudioClipRef clip = stream ? std::make_shared<AudioClip>(name, static_cast<Mix_Music*>(nullptr), 0.f)
                               : std::make_shared<AudioClip>(name, static_cast<Mix_Chunk*>(nullptr), 0.f);
    clip->file_ = file.string();
    std::string error;
    double seconds = -1;
    if (!s.open) {
        // Only the length is needed until a mixer opens.
        seconds = FileSeconds(file, error);
    } else if (clip->ReadSamples(error)) {
        seconds = stream ? Mix_MusicDuration(clip->music()) : ChunkSeconds(*clip->chunk());
        if (seconds <= 0 && stream) seconds = FileSeconds(file, error);
    }
    if (seconds < 0) {
        Log::Error("Audio: clip '" + path + "' could not be read from " + file.string() + ": " + error);
        return nullptr;
    }
    clip->seconds_ = static_cast<float>(seconds);
    if (!s.open) s.silent.push_back(clip.get());
    slot = clip;
    return slot;
}

// ---- sources ---------------------------------------------------------------------------------

AudioSource::~AudioSource() {
    // Destroyed without callbacks (world reset): nothing of ours may keep sounding.
    auto& voices = S().voices;
    for (size_t i = 0; i < voices.size(); ++i)
        if (voices[i].owner == this) Release(static_cast<int>(i));
    if (S().stream.owner == this) Release(Audio::kStreamChannel);
}

void AudioSource::Play() {
    if (Owns(channel_, this, false)) Release(channel_);
    channel_ = -1;
    if (!clip) return;
    int ch = Audio::kStreamChannel;
    if (clip->streamed())
        Release(ch);  // the mixer has one stream: the latest Play takes it
    else
        ch = Allocate();
    if (ch < 0) return;
    Voice& v = *VoiceAt(ch);
    v.owner = this;
    v.clip = clip;
    v.loop = loop;
    v.started = Now();
    channel_ = ch;
    StartVoice(ch, *clip, loop, ToMixVolume(mute ? 0 : volume));
}

void AudioSource::Stop() {
    if (Owns(channel_, this, false)) Release(channel_);
    channel_ = -1;
    for (int ch : oneShots_)
        if (Owns(ch, this, true)) Release(ch);
    oneShots_.clear();
}

void AudioSource::Pause() {
    auto pause = [](int ch) {
        Voice& v = *VoiceAt(ch);
        if (v.paused) return;
        v.paused = true;
        v.pausedAt = Now();
        MixPause(ch, true);
    };
    Prune();
    if (Owns(channel_, this, false)) pause(channel_);
    for (int ch : oneShots_) pause(ch);
}

void AudioSource::UnPause() {
    auto resume = [](int ch) {
        Voice& v = *VoiceAt(ch);
        if (!v.paused) return;
        v.paused = false;
        v.started += Now() - v.pausedAt;
        MixPause(ch, false);
    };
    if (Owns(channel_, this, false)) resume(channel_);
    for (int ch : oneShots_)
        if (Owns(ch, this, true)) resume(ch);
}

bool AudioSource::isPlaying() const {
    if (!Owns(channel_, this, false)) return false;
    const Voice& v = *VoiceAt(channel_);
    return !v.paused && v.Sounding(Now());
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) {
        Log::Warning("AudioSource.PlayOneShot was called with a null AudioClip");
        return;
    }
    if (c->streamed()) {
        Log::Warning("AudioSource.PlayOneShot: '" + c->name() + "' is streamed; only Play plays it");
        return;
    }
    Prune();
    int ch = Allocate();
    if (ch < 0) return;
    Voice& v = S().voices[static_cast<size_t>(ch)];
    v.owner = this;
    v.clip = c;
    v.oneShot = true;
    v.scale = volumeScale;
    v.started = Now();
    oneShots_.push_back(ch);
    StartVoice(ch, *c, false, ToMixVolume(mute ? 0 : volume * volumeScale));
}

int AudioSource::activeOneShots() const {
    const double now = Now();
    int n = 0;
    for (int ch : oneShots_)
        if (Owns(ch, this, true) && S().voices[static_cast<size_t>(ch)].Sounding(now)) ++n;
    return n;
}

int AudioSource::channel() const {
    return Owns(channel_, this, false) ? channel_ : -1;
}

std::vector<int> AudioSource::oneShotChannels() const {
    std::vector<int> out;
    const double now = Now();
    for (int ch : oneShots_)
        if (Owns(ch, this, true) && S().voices[static_cast<size_t>(ch)].Sounding(now)) out.push_back(ch);
    return out;
}

// One-shots that have ended leave our books; their channels go back to the pool.
void AudioSource::Prune() {
    const double now = Now();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](int ch) {
                                       if (!Owns(ch, this, true)) return true;
                                       if (S().voices[static_cast<size_t>(ch)].Sounding(now)) return false;
                                       // The channel is not halted here, as the clock may reach
                                       // the end slightly before the mixer has played its last
                                       // samples.
                                       S().voices[static_cast<size_t>(ch)] = Voice{};  // the mixer drains it
                                       return true;
                                   }),
                    oneShots_.end());
}

// Every sound of the source follows its current volume and mute, one-shots included.
void AudioSource::ApplyVolumes() {
    if (Owns(channel_, this, false)) SetVolume(channel_, ToMixVolume(mute ? 0 : volume));
    for (int ch : oneShots_)
        if (Owns(ch, this, true))
            SetVolume(ch, ToMixVolume(mute ? 0 : volume * S().voices[static_cast<size_t>(ch)].scale));
}

void AudioSource::Update() {
    Prune();
    ApplyVolumes();
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnEnable() {
    // Awake has started it the first time; a source enabled again starts again, as engines do.
    if (wasDisabled_ && playOnAwake && clip) Play();
}

// Stop gives up the channel, so a source enabled again begins its clip from the start and does not
// resume.
void AudioSource::OnDisable() {
    wasDisabled_ = true;
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
