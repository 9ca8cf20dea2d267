#pragma once
// Audio on SDL2_mixer: clips, sources with loop and volume, overlapping one-shots whose loudness
// is the source's current volume (times the shot's scale): the most recent volume set on a source
// decides the loudness of everything still sounding on it. With no audio device (headless, tests)
// the mixer runs on the dummy driver, or silently when even that fails; nothing else changes:
// whether a sound is playing is kept by our own books (clip length against the real-time clock),
// so game logic behaves the same with a device, with the dummy driver and with none.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, Mix_Chunk* chunk, float seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    const std::string& name() const { return name_; }
    float length() const { return seconds_; }
    Mix_Chunk* chunk() const { return chunk_; }  // null when loaded without a mixer

  private:
    std::string name_;
    Mix_Chunk* chunk_;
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

    // The mixer channel of the clip started by Play (-1 when none) and of the sounding one-shots.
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
    // Opens the device; false when there is none (the game then runs silently).
    static bool Init();
    static void Shutdown();
    static bool available();
    // "audio/music" is <resources root>/audio/music.wav (or .ogg). Cached by path; a missing or
    // unreadable clip logs one line and gives null.
    static AudioClipRef LoadClip(const std::string& path);
    // Where clips are read from; empty (the default) follows Resources::Root().
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();
    static void UnloadAll();
    // Channels in use by the mixer (grows when every one is busy) and the volume (0..1) now applied
    // to one, read back from the mixer when there is one.
    static int channelCount();
    static float ChannelVolume(int channel);
};

}  // namespace engine
