/*
 * Runs the audio layer against SDL's dummy driver and again with a driver name that does not
 * exist, so that playing, pausing and ending are shown to behave alike with and without a mixer.
 * The fixture writes two short WAV tones to a temporary directory, sources play them, and Step
 * moves game time on in sixtieths of a second; checks on SDL_mixer itself are made only where a
 * device is open. The driver has to be chosen before Audio::Init, and the environment, the audio
 * root and the mixer are shared by the whole process, so each test puts them back. Two last tests
 * build files byte by byte to check lengths read without a mixer.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes the low byte first, as WAV files want it: 0x1234 goes out as 34 12, whatever the
// machine's own byte order.
void Put16(std::ofstream& o, uint16_t v) {
    o.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& o, uint32_t v) {
    // The low half goes first, which together with Put16 makes the whole number little-endian.
    Put16(o, static_cast<uint16_t>(v & 0xffff));
    Put16(o, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit 44.1 kHz tone of the given length.
void WriteWav(const fs::path& file, double seconds) {
    // Half a second gives 22050 frames, and at two bytes a frame 44100 bytes of samples.
    const uint32_t frames = static_cast<uint32_t>(seconds * 44100);
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file. The 36 is "WAVE" (4), the format
    // chunk with its header (24) and the data chunk's header (8).
    Put32(o, 36 + frames * 2);
    o.write("WAVEfmt ", 8);
    // The format chunk's 16 bytes follow in fixed order: PCM, one channel, sample rate, bytes per
    // second, bytes per frame, bits per sample. Changing the channels or the sample width means
    // changing the last three to match, and the data sizes too.
    Put32(o, 16);
    Put16(o, 1);
    Put16(o, 1);
    Put32(o, 44100);
    Put32(o, 44100 * 2);
    Put16(o, 2);
    Put16(o, 16);
    o.write("data", 4);
    Put32(o, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        Put16(o, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
}

enum class Mode { Dummy, NoDevice };
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Mode;
// failures then name the mode in words.
void PrintTo(Mode m, std::ostream* os) {
    *os << (m == Mode::Dummy ? "dummy driver" : "no device");
}

// Sets the audio driver for one test and puts back whatever the environment had.
class DriverScope {
  public:
    explicit DriverScope(const char* driver) {
        // The value is copied because the pointer from getenv may not survive the setenv below.
        // The comma keeps both assignments under the if.
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) saved_ = v, had_ = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverScope() {
        // A separate flag tells a variable that was set but empty from one that was not set at
        // all.
        if (had_)
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace

// Each test runs once per Mode. Expectations on the sources' own state hold in both modes, while
// those that ask SDL_mixer are guarded by device().
class AudioTest : public testsupport::WorldTest, public ::testing::WithParamInterface<Mode> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // This has to come before Init, because SDL reads the variable when it opens the audio.
        driver = std::make_unique<DriverScope>(GetParam() == Mode::Dummy ? "dummy" : "no-such-driver");
        opened = Audio::Init();
        dir = fs::temp_directory_path() / ("pellux-audio-test-" + std::to_string(getpid()));
        fs::create_directories(dir / "audio");
        WriteWav(dir / "audio/long.wav", 0.5);
        WriteWav(dir / "audio/short.wav", 0.1);
        Audio::SetRoot(dir);
    }
    void TearDown() override {
        // The order matters: the world goes first, so that sources are destroyed while the mixer
        // is still there, then the mixer, then the files it may be streaming from, and the
        // environment last.
        WorldTest::TearDown();
        Audio::Shutdown();
        Audio::SetRoot({});
        fs::remove_all(dir);
        driver.reset();
    }
    AudioSource* Source() { return GameObject::Create("speaker")->AddComponent<AudioSource>(); }
    bool device() const { return GetParam() == Mode::Dummy; }
    // With a mixer, what it says; without one there is nothing to ask.
    bool MixerPlays(int ch) const { return !device() || (ch >= 0 && Mix_Playing(ch) != 0); }
    // Held by pointer so that SetUp can create it and TearDown can end it at a chosen moment,
    // instead of with the fixture.
    std::unique_ptr<DriverScope> driver;
    bool opened = false;
    fs::path dir;
};

TEST_P(AudioTest, InitOpensTheDummyDriverOrRunsSilentlyWithOneLogLine) {
    EXPECT_EQ(opened, device());
    EXPECT_EQ(Audio::available(), device());
    size_t lines = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0
    // to the count.
    for (auto& l : Log::Lines()) lines += l.rfind("Audio: no sound device", 0) == 0;
    EXPECT_EQ(lines, device() ? 0u : 1u);
    AudioClipRef clip = Audio::LoadClip("audio/long");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5, 1e-3) << "the length is known with or without a mixer";
    EXPECT_EQ(clip->name(), "long");
    EXPECT_EQ(clip->chunk() != nullptr, device());
    if (device()) {
        // The game's sounds are mono and so is the mixer: a clip costs what its file holds.
        EXPECT_EQ(clip->chunk()->alen, static_cast<Uint32>(0.5 * 44100) * 2);
    }
    EXPECT_EQ(Audio::LoadClip("audio/long"), clip) << "cached by path";
}

TEST_P(AudioTest, MissingClipLogsOnceAndGivesNull) {
    EXPECT_EQ(Audio::LoadClip("audio/nothing"), nullptr);
    EXPECT_EQ(Audio::LoadClip("audio/nothing"), nullptr);
    std::string want = "Audio: clip 'audio/nothing' not found (looked for " +
                       (dir / "audio/nothing.wav").string() + " and .ogg)";
    EXPECT_EQ(Log::CountOf(want), 1u);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // LoadClip looks. Here the file exists but cannot be decoded, which also gives null.
    std::ofstream(dir / "audio/broken.wav") << "not a wave file";
    EXPECT_EQ(Audio::LoadClip("audio/broken"), nullptr);
    auto* src = Source();
    src->clip = nullptr;
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioTest, PlayStopAndPlayingUntilTheClipEnds) {
    auto* src = Source();
    src->clip = Audio::LoadClip("audio/long");
    src->Play();
    int ch = src->channel();
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(MixerPlays(ch));
    Step(20);  // 0.33 s of a 0.5 s clip
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->channel(), -1);
    if (device()) {
        EXPECT_EQ(Mix_Playing(ch), 0);
    }

    // Play after Stop starts from the beginning. Had the earlier 20 steps counted, 49 steps (0.817
    // s) would be past the clip's end at the next check.
    src->Play();
    Step(29);
    EXPECT_TRUE(src->isPlaying());
    Step(2);  // 0.517 s
    EXPECT_FALSE(src->isPlaying()) << "a clip that is not looped ends with its length";
}

TEST_P(AudioTest, LoopedClipPlaysOnAndPausedTimeDoesNotCount) {
    auto* looped = Source();
    looped->clip = Audio::LoadClip("audio/short");
    looped->loop = true;
    looped->Play();
    auto* once = Source();
    once->clip = Audio::LoadClip("audio/long");
    once->Play();
    EXPECT_NE(looped->channel(), once->channel());
    Step(15);  // 0.25 s
    once->Pause();
    EXPECT_FALSE(once->isPlaying());
    // Two seconds pass, twenty times the looped clip's length and four times that of the paused
    // one, so either would have ended if looping or pausing were not taken into account.
    Step(120);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_TRUE(MixerPlays(looped->channel()));
    once->UnPause();
    EXPECT_TRUE(once->isPlaying());
    // 15 steps before the pause and 14 after it make 29, just short of the 30 that fill half a
    // second; the two steps that follow go past it.
    Step(14);  // 0.483 s played
    EXPECT_TRUE(once->isPlaying());
    Step(2);
    EXPECT_FALSE(once->isPlaying());
}

TEST_P(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    auto* src = Source();
    src->clip = Audio::LoadClip("audio/long");
    src->loop = true;
    src->Play();
    AudioClipRef a = Audio::LoadClip("audio/short"), b = Audio::LoadClip("audio/long");
    src->PlayOneShot(a);
    Step(3);
    src->PlayOneShot(b);
    std::vector<int> chans = src->oneShotChannels();
    ASSERT_EQ(chans.size(), 2u);
    EXPECT_EQ(src->activeOneShots(), 2);
    // The set drops duplicates, so a size of 3 proves that the clip and both one-shots have
    // channels of their own.
    std::set<int> distinct{chans[0], chans[1], src->channel()};
    EXPECT_EQ(distinct.size(), 3u);
    for (int ch : distinct) EXPECT_TRUE(MixerPlays(ch));
    // The short sound is now 7 steps old (0.117 s), the long one only 4, so exactly one remains.
    Step(4);  // the short one (0.1 s) has ended
    EXPECT_EQ(src->activeOneShots(), 1);
    // The long one-shot reaches 34 steps (0.567 s) and ends, while the looped clip of the same
    // length goes on.
    Step(30);
    EXPECT_EQ(src->activeOneShots(), 0);
    EXPECT_TRUE(src->isPlaying()) << "one-shots leave the clip alone";
    src->PlayOneShot(a);
    src->Stop();
    EXPECT_EQ(src->activeOneShots(), 0) << "Stop silences the one-shots too";
}

// A click at 0.5 followed at once by a coin sound at 1 (a one-shot, then the source's volume set)
// makes the rest of the click as loud as the coin: loudness is the source's, live.
TEST_P(AudioTest, OneShotLoudnessFollowsTheSourcesCurrentVolume) {
    auto* src = Source();
    AudioClipRef clip = Audio::LoadClip("audio/long");
    src->volume = 0.3f;
    src->PlayOneShot(clip);
    int click = src->oneShotChannels().at(0);
    EXPECT_NEAR(Audio::ChannelVolume(click), 0.3f, 0.01f) << "starts at the source's volume";
    src->volume = 0.5f;
    // The channel is read only after a step, since a changed volume field has to be carried over
    // to a sound already playing.
    Step();
    EXPECT_NEAR(Audio::ChannelVolume(click), 0.5f, 0.01f);
    src->PlayOneShot(clip);
    src->volume = 1;
    Step();
    for (int ch : src->oneShotChannels()) EXPECT_NEAR(Audio::ChannelVolume(ch), 1.f, 0.01f);
    src->PlayOneShot(clip, 0.5f);
    // The newest one-shot is the last in the list.
    int half = src->oneShotChannels().back();
    EXPECT_NEAR(Audio::ChannelVolume(half), 0.5f, 0.01f) << "volume × scale";
    src->mute = true;
    Step();
    for (int ch : src->oneShotChannels()) EXPECT_EQ(Audio::ChannelVolume(ch), 0.f);
    src->mute = false;
    src->volume = 0.8f;
    Step();
    // Each one-shot keeps its own scale through mute and volume changes: 0.8 × 0.5 gives 0.4 here,
    // and the click, played without a scale, follows the source at 0.8.
    EXPECT_NEAR(Audio::ChannelVolume(half), 0.4f, 0.01f);
    EXPECT_NEAR(Audio::ChannelVolume(click), 0.8f, 0.01f);
}

TEST_P(AudioTest, ClipVolumeFollowsVolumeAndMute) {
    auto* src = Source();
    src->clip = Audio::LoadClip("audio/long");
    src->volume = 0.25f;
    src->Play();
    EXPECT_NEAR(Audio::ChannelVolume(src->channel()), 0.25f, 0.01f);
    src->volume = 2;  // clamped
    Step();
    EXPECT_NEAR(Audio::ChannelVolume(src->channel()), 1.f, 0.01f);
    src->mute = true;
    Step();
    EXPECT_EQ(Audio::ChannelVolume(src->channel()), 0.f);
    EXPECT_TRUE(src->isPlaying()) << "muted is still playing";
}

TEST_P(AudioTest, DisabledOrDestroyedSourceFallsSilent) {
    auto* src = Source();
    src->clip = Audio::LoadClip("audio/long");
    src->loop = true;
    src->Play();
    src->PlayOneShot(src->clip);
    // Both channel numbers are noted while the sounds play, because a stopped source no longer
    // gives them.
    int ch = src->channel(), shot = src->oneShotChannels().at(0);
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->activeOneShots(), 0);
    src->SetEnabled(true);
    src->Play();
    ch = src->channel();
    Destroy(src->gameObject());
    // The step lets the destruction take effect before the mixer is asked.
    Step();
    if (device()) {
        EXPECT_EQ(Mix_Playing(ch), 0);
        EXPECT_EQ(Mix_Playing(shot), 0);
    }

    auto* again = Source();
    again->clip = Audio::LoadClip("audio/long");
    again->loop = true;
    again->Play();
    ch = again->channel();
    World::Reset();  // no callbacks: the source's destruction alone must stop it
    if (device()) {
        EXPECT_EQ(Mix_Playing(ch), 0);
    }
}

TEST_P(AudioTest, PlayOnAwakeStartsWithTheObjectAndAgainWhenEnabled) {
    AudioSource* src = nullptr;
    {
        World::BuildScope scope;  // as scenes are built: settings first, then Awake
        src = Source();
        src->clip = Audio::LoadClip("audio/long");
        src->playOnAwake = true;
    }
    EXPECT_TRUE(src->isPlaying());
    // Deactivating the object ends the sound and activating it starts it again without any call to
    // Play, so playOnAwake applies to every enabling and not just the first.
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->gameObject()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST_P(AudioTest, MoreOneShotsThanChannelsStillAllSound) {
    auto* src = Source();
    AudioClipRef clip = Audio::LoadClip("audio/long");
    // Eight more than the mixer has channels at this point, so the test passes only if channels
    // are added and no sound is dropped or cut off to make room.
    const int n = Audio::channelCount() + 8;
    for (int i = 0; i < n; ++i) src->PlayOneShot(clip);
    EXPECT_EQ(src->activeOneShots(), n);
    std::vector<int> chans = src->oneShotChannels();
    EXPECT_EQ(std::set<int>(chans.begin(), chans.end()).size(), static_cast<size_t>(n));
    if (device()) {
        // An argument of -1 makes SDL_mixer report its number of channels without changing it.
        EXPECT_GE(Mix_AllocateChannels(-1), n);
    }
    src->PlayOneShot(nullptr);
    EXPECT_TRUE(Log::Contains("AudioSource.PlayOneShot was called with a null AudioClip"));
}

// The music is streamed from its file: the mixer's one stream stands in for a channel, with the
// same books (loop, end by length, pause, volume, mute) as a clip decoded whole.
TEST_P(AudioTest, StreamedClipPlaysOnTheMixersStream) {
    AudioClipRef stream = Audio::LoadStream("audio/long");
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->streamed());
    EXPECT_EQ(stream->chunk(), nullptr) << "no samples kept in memory";
    EXPECT_EQ(stream->music() != nullptr, device());
    EXPECT_NEAR(stream->length(), 0.5, 1e-3);
    EXPECT_EQ(Audio::LoadStream("audio/long"), stream);
    EXPECT_NE(Audio::LoadClip("audio/long"), stream) << "the same file decoded whole is another clip";
    // Music has a state of its own in SDL_mixer, apart from the numbered channels, so Mix_Playing
    // could not answer for it.
    auto mixerStreams = [&] { return !device() || Mix_PlayingMusic() != 0; };

    auto* src = Source();
    src->clip = stream;
    src->volume = 0.25f;
    src->Play();
    EXPECT_EQ(src->channel(), Audio::kStreamChannel);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(mixerStreams());
    EXPECT_NEAR(Audio::ChannelVolume(Audio::kStreamChannel), 0.25f, 0.01f);
    src->mute = true;
    Step();
    EXPECT_EQ(Audio::ChannelVolume(Audio::kStreamChannel), 0.f);
    src->mute = false;
    src->volume = 0.5f;
    Step();
    EXPECT_NEAR(Audio::ChannelVolume(Audio::kStreamChannel), 0.5f, 0.01f);

    Step(14);  // 0.25 s
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    if (device()) {
        EXPECT_EQ(Mix_PausedMusic(), 1);
    }
    // A second of pause is twice the clip's length, so it would have ended had this time counted.
    Step(60);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    if (device()) {
        EXPECT_EQ(Mix_PausedMusic(), 0);
    }
    Step(14);
    EXPECT_TRUE(src->isPlaying()) << "paused time does not count";
    Step(2);
    EXPECT_FALSE(src->isPlaying()) << "not looped: ends with its length";

    src->loop = true;
    src->Play();
    // Two seconds are four times the clip's length, so the stream has to have started over several
    // times.
    Step(120);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(mixerStreams());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->channel(), -1);
    if (device()) {
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

TEST_P(AudioTest, OneStreamAtATime) {
    auto* first = Source();
    first->clip = Audio::LoadStream("audio/long");
    first->loop = true;
    first->Play();
    auto* second = Source();
    second->clip = Audio::LoadStream("audio/short");
    second->loop = true;
    second->Play();
    EXPECT_FALSE(first->isPlaying()) << "the later Play took the stream";
    EXPECT_TRUE(second->isPlaying());
    // The first source has already lost the stream. Neither its Stop nor its destruction may halt
    // the music, which now belongs to the second.
    first->Stop();
    Destroy(first->gameObject());
    Step();
    EXPECT_TRUE(second->isPlaying()) << "the one that lost the stream leaves it alone";
    if (device()) {
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }

    // A streamed clip has no decoded samples to put on a channel, so a one-shot of it is refused
    // with a log line, and the stream already playing goes on.
    second->PlayOneShot(second->clip);
    EXPECT_EQ(second->activeOneShots(), 0);
    EXPECT_TRUE(Log::Contains("AudioSource.PlayOneShot: 'short' is streamed; only Play plays it"));
    EXPECT_TRUE(second->isPlaying());
}

// The app in the background holds the whole mixer, music included, and gives back only what the
// sources had not paused themselves.
TEST_P(AudioTest, AsleepHoldsEverySoundAndWakesOnlyWhatWasPlaying) {
    auto* music = Source();
    music->clip = Audio::LoadStream("audio/long");
    music->loop = true;
    music->Play();
    auto* effect = Source();
    effect->clip = Audio::LoadClip("audio/long");
    effect->loop = true;
    effect->Play();
    auto* held = Source();
    held->clip = Audio::LoadClip("audio/long");
    held->loop = true;
    held->Play();
    held->Pause();

    Audio::SetAsleep(true);
    auto* late = Source();
    late->clip = Audio::LoadClip("audio/short");
    late->Play();  // started while asleep: held as well
    // Unpausing while asleep must not let the sound out, and the pause after it has to be
    // remembered, so that waking leaves this source silent.
    held->UnPause();
    held->Pause();
    if (device()) {
        EXPECT_EQ(Mix_PausedMusic(), 1);
        for (auto* s : {effect, held, late}) EXPECT_EQ(Mix_Paused(s->channel()), 1);
    }
    // No step is made between falling asleep and waking. Game time stands still, so even the 0.1 s
    // clip has not ended by the time the mixer wakes.
    EXPECT_TRUE(music->isPlaying()) << "the books stand, as no frame runs";

    Audio::SetAsleep(false);
    if (device()) {
        EXPECT_EQ(Mix_PausedMusic(), 0);
        EXPECT_EQ(Mix_Paused(effect->channel()), 0);
        EXPECT_EQ(Mix_Paused(late->channel()), 0);
        EXPECT_EQ(Mix_Paused(held->channel()), 1) << "paused by its source before";
    }
    EXPECT_TRUE(music->isPlaying() && effect->isPlaying() && late->isPlaying());
    EXPECT_FALSE(held->isPlaying());
}

// The host opens the mixer once the first play frame is up, after the game has loaded its clips and
// started its music: the clips get their samples in place, and what loops starts to sound.
TEST_P(AudioTest, AMixerOpenedLateSoundsTheClipsLoadedBefore) {
    // SetUp has already opened the mixer; closing it here gives the state before a late opening,
    // with loading and playing done on the books alone.
    Audio::Shutdown();
    auto* music = Source();
    music->clip = Audio::LoadStream("audio/long");
    music->loop = true;
    music->volume = 0.25f;
    music->Play();
    auto* held = Source();
    held->clip = Audio::LoadClip("audio/long");
    held->loop = true;
    held->Play();
    held->Pause();
    AudioClipRef shot = Audio::LoadClip("audio/short");
    Step(3);
    EXPECT_EQ(music->clip->music(), nullptr);

    // Everything below looks at the clips and sources made before this call; none is loaded or
    // played again, so Init itself has to supply the samples and start the sounds.
    EXPECT_EQ(Audio::Init(), device());
    EXPECT_EQ(music->clip->music() != nullptr, device());
    EXPECT_EQ(shot->chunk() != nullptr, device());
    // The clip object must stay the same one, because sources hold references to it and would
    // otherwise be left with a silent copy.
    EXPECT_EQ(Audio::LoadClip("audio/short"), shot) << "the same clip, now with its samples";
    EXPECT_TRUE(music->isPlaying());
    if (device()) {
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_NEAR(Audio::ChannelVolume(Audio::kStreamChannel), 0.25f, 0.01f);
        EXPECT_EQ(Mix_Paused(held->channel()), 1) << "paused by its source before";
    }
    held->UnPause();
    if (device()) {
        EXPECT_EQ(Mix_Playing(held->channel()), 1);
        EXPECT_EQ(Mix_Paused(held->channel()), 0);
    }
}

// A source may keep its clips past the mixer's close (the mixer's decoders do not outlive it):
// the clips fall silent, and a mixer opened again plays what is loaded afresh.
TEST_P(AudioTest, ClipsKeptPastTheMixersCloseStaySafe) {
    auto* src = Source();
    src->clip = Audio::LoadStream("audio/long");
    src->loop = true;
    src->Play();
    src->PlayOneShot(Audio::LoadClip("audio/short"));
    // A second reference, so that the clip outlives both the mixer and the source.
    AudioClipRef kept = src->clip;
    Audio::Shutdown();
    // The clip itself is still there, but its decoder was given up with the mixer and must not be
    // reached through it any more.
    EXPECT_EQ(kept->music(), nullptr);
    // Play, Stop and destruction all have to get by on a clip whose decoder is gone.
    src->Play();
    src->Stop();
    Destroy(src->gameObject());
    Step();
    // The reference is let go while the mixer is still closed, so releasing the clip must not
    // depend on an open one.
    kept.reset();
    EXPECT_EQ(Audio::Init(), device());
    AudioClipRef again = Audio::LoadStream("audio/long");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->music() != nullptr, device());
}

// The game's own music streams from either of its files with its full length known up front: the
// WAV the desktop plays and the Vorbis copy the web build carries alone.
TEST_P(AudioTest, TheGamesMusicStreamsFromBothItsFiles) {
    Audio::SetRoot(PELLUX_TEST_ASSETS_DIR);
    // Without an extension the name finds the WAV, while a name ending in .ogg picks the Vorbis
    // file. The expected type proves which of the two was opened.
    for (auto [path, type] : {std::pair{"audio/music", MUS_WAV}, std::pair{"audio/music.ogg", MUS_OGG}}) {
        AudioClipRef music = Audio::LoadStream(path);
        ASSERT_TRUE(music) << path;
        EXPECT_TRUE(music->streamed());
        EXPECT_NEAR(music->length(), 32.0, 1e-3) << path;
        auto* src = Source();
        src->clip = music;
        src->loop = true;
        // On the second pass the first source is still looping, so this Play also takes the stream
        // over from it.
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        if (device()) {
            EXPECT_EQ(Mix_PlayingMusic(), 1);
            EXPECT_EQ(Mix_GetMusicType(music->music()), type) << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioTest, ::testing::Values(Mode::Dummy, Mode::NoDevice),
                         [](const ::testing::TestParamInfo<Mode>& i) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the wording of PrintTo, with its spaces, would not do.
                             return std::string(i.param == Mode::Dummy ? "DummyDriver" : "NoDevice");
                         });

// Without a mixer a PCM WAV's length comes from its chunk headers: chunks before the samples are
// stepped over (an odd one with its pad byte), and a data size past the file's end is cut to it.
TEST(AudioWav, LengthFromTheChunkHeadersWithoutAMixer) {
    // Declared first and so destroyed last: the environment is put back after everything else in
    // the test, also when an assertion returns early.
    DriverScope driver("no-such-driver");
    ASSERT_FALSE(Audio::Init());
    fs::path dir = fs::temp_directory_path() / ("pellux-wav-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Gives the lowest n bytes of v, low byte first: le(22050, 4) is 22 56 00 00 in hex.
    auto le = [](uint32_t v, int n) {
        std::string b;
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    };
    // 16-bit stereo PCM at 22050 Hz: 4 bytes a frame and 88200 bytes a second, the figure by which
    // a data size turns into a length.
    const std::string fmt =
        "fmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(22050, 4) + le(22050 * 4, 4) + le(4, 2) + le(16, 2);
    // The chunk's size says 3, but a fourth byte follows, since RIFF chunks start at even offsets.
    // A reader that skipped only 3 would take the pad byte for the start of "data".
    const std::string list = "LIST" + le(3, 4) + "abc" + '\0';
    const std::string frames(22050 * 4, '\0');  // 1 s of 16-bit stereo at 22050 Hz
    struct Case {
        const char* name;
        std::string body;
        double seconds;
    };
    // The "cut" case declares 176400 bytes, which would be 2 s, over the 88200 that are there, and
    // 1 s is still expected.
    for (const Case& c : {Case{"plain", fmt + "data" + le(22050 * 4, 4) + frames, 1.0},
                          Case{"list", fmt + list + "data" + le(22050 * 4, 4) + frames, 1.0},
                          Case{"cut", fmt + "data" + le(22050 * 8, 4) + frames, 1.0}}) {
        // The RIFF size counts "WAVE" and the chunks but not its own 8-byte header. The stream
        // closes with the statement, so the file is complete before it is loaded.
        std::ofstream(dir / (std::string(c.name) + ".wav"), std::ios::binary)
            << "RIFF" << le(static_cast<uint32_t>(4 + c.body.size()), 4) << "WAVE" << c.body;
        Audio::SetRoot(dir);
        AudioClipRef clip = Audio::LoadClip(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_NEAR(clip->length(), c.seconds, 1e-6) << c.name;
    }
    Audio::SetRoot({});
    fs::remove_all(dir);
}

// Without a mixer an Ogg clip's length comes from its headers: a Vorbis stream at 22050 Hz whose
// last page ends at granule 33075 lasts 1.5 s.
TEST(AudioOgg, LengthFromTheHeadersWithoutAMixer) {
    DriverScope driver("no-such-driver");
    ASSERT_FALSE(Audio::Init());
    fs::path dir = fs::temp_directory_path() / ("pellux-ogg-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Builds an Ogg page holding one packet in one segment. The size is a single byte in which 255
    // would mean that the packet goes on, so packets have to stay shorter than that; those used
    // here have 32 and 40 bytes.
    auto page = [](uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += '\0';  // version
        p += '\0';  // flags
        for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xff);
        // The checksum stays zero, so these pages suit only a reader that takes the length from
        // the headers without verifying them.
        p += std::string(12, '\0');  // serial, sequence, checksum
        p += static_cast<char>(1);
        p += static_cast<char>(packet.size());
        return p + packet;
    };
    // The identification packet starts with its type and "vorbis", then a zero version and two
    // channels; the sample rate follows, low byte first.
    std::string ident = std::string("\x01vorbis", 7) + std::string(4, '\0') + '\x02';
    const uint32_t rate = 22050;
    for (int i = 0; i < 4; ++i) ident += static_cast<char>((rate >> (8 * i)) & 0xff);
    ident += std::string(16, '\0');
    // 33075 / 22050 gives 1.5 s. Taking the first page with sound instead, at granule 1000, would
    // give about 0.045 s, so the test tells the last page from the others.
    std::ofstream(dir / "theme.ogg", std::ios::binary)
        << page(0, ident) << page(1000, std::string(40, 'x')) << page(33075, std::string(40, 'y'));
    Audio::SetRoot(dir);
    AudioClipRef clip = Audio::LoadClip("theme");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 1.5, 1e-6);
    Audio::SetRoot({});
    fs::remove_all(dir);
}
