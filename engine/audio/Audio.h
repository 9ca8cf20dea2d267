#pragma once
// Audio on SDL2_mixer: clips, sources with loop and volume, overlapping one-shots whose loudness
// is the source's volume at the time of the shot. With no audio device (headless, tests) the
// mixer runs on the dummy driver, or silently when even that fails; nothing else changes.
#include <memory>
#include <string>

#include "engine/core/Component.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, Mix_Chunk* chunk, float seconds);
    ~AudioClip();
    const std::string& name() const { return name_; }
    float length() const { return seconds_; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    Mix_Chunk* chunk_;
    float seconds_;
};
using AudioClipRef = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
    // How many one-shots of this source are sounding (tests read it).
    int activeOneShots() const;
    void Update() override;  // keeps the playing channel's volume in step with `volume`
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int channel_ = -1;
};

class Audio {
public:
    // Opens the device; false when there is none (the game then runs silently).
    static bool Init();
    static void Shutdown();
    static bool available();
    // "audio/music" is <resources root>/audio/music.wav (or .ogg).
    static AudioClipRef LoadClip(const std::string& path);
};

}  // namespace engine
