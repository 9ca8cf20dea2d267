#pragma once
// Audio on SDL2_mixer: clips, sources with loop and volume, overlapping one-shots whose loudness
// is the source's current volume (times the shot's scale): the most recent volume set on a source
// decides the loudness of everything still sounding on it. Short clips are decoded whole, so they
// start at once; a long one (the music) can be streamed from its file instead, decoded as it
// plays: the mixer has one stream, so one streamed clip sounds at a time. With no audio device (headless,
// tests) the mixer runs on the dummy driver, or silently when even that fails; nothing else changes: whether
// a sound is playing is kept by our own books (clip length against the real-time clock), so game logic
// behaves the same with a device, with the dummy driver and with none.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, Mix_Chunk* chunk, float seconds);
    // A streamed clip: `music` reads its file as it plays.
    AudioClip(std::string name, Mix_Music* music, float seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    const std::string& name() const { return name_; }
    float length() const { return seconds_; }
    bool streamed() const { return streamed_; }
    // The samples; null when loaded without a mixer, or once the mixer has closed.
    Mix_Chunk* chunk() const { return chunk_; }
    Mix_Music* music() const { return music_; }

  private:
    friend class Audio;
    bool ReadSamples(std::string& error);  // from file_, unless it has them
    void FreeSamples();
    std::string name_;
    std::string file_;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    bool streamed_ = false;
    float seconds_;
};
using AudioClipRef = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
  public:
    ~AudioSource() override;
    AudioClipRef clip;
    bool loop = false;  // read when Play starts the clip
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;
    void Play();
    void Stop();  // the clip and every one-shot of this source
    void Pause();
    void UnPause();
    bool isPlaying() const;  // the clip started by Play (not the one-shots)
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
    // How many one-shots of this source are sounding (tests read it).
    int activeOneShots() const;
    void Update() override;  // keeps the playing channel's volume in step with `volume`
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The mixer channel of the clip started by Play (-1 when none; Audio::kStreamChannel for a
    // streamed clip) and of the sounding one-shots.
    int channel() const;
    std::vector<int> oneShotChannels() const;

  private:
    void ApplyVolumes();
    void Prune();
    int channel_ = -1;
    std::vector<int> oneShots_;
    bool wasDisabled_ = false;
};

class Audio {
  public:
    // Opens the device; false when there is none (the game then runs silently). May come after
    // clips were loaded and played: they get their samples then, and what loops starts to sound.
    static bool Init();
    static void Shutdown();
    static bool available();
    // The app going to the background (true) and back: nothing sounds, and the music decodes
    // nothing, until it is back; the sources' books are left as they are (no frames run meanwhile).
    static void SetAsleep(bool asleep);
    // "audio/click" is <resources root>/audio/click.wav (or .ogg), decoded whole. Cached by path;
    // a missing or unreadable clip logs one line and gives null.
    static AudioClipRef LoadClip(const std::string& path);
    // The same lookup, for a clip streamed from its file as it plays (music: a few kilobytes of
    // decoder instead of every sample in memory, and next to nothing to load). Played by
    // AudioSource::Play only, one at a time: a second streamed clip started takes the stream over.
    static AudioClipRef LoadStream(const std::string& path);
    // The channel number our books give the mixer's one stream.
    static constexpr int kStreamChannel = 1 << 16;
    // Where clips are read from; empty (the default) follows Resources::Root().
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();
    static void UnloadAll();
    // Channels in use by the mixer (grows when every one is busy; the stream not counted) and the
    // volume (0..1) now applied to one (or to the stream), read back from the mixer when there is one.
    static int channelCount();
    static float ChannelVolume(int channel);

  private:
    static AudioClipRef Load(const std::string& path, bool stream);
};

}  // namespace engine
