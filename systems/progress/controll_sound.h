#pragma once
// Music and sound effects for the whole run, with the two player switches kept in the store.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "systems/prefs/PrefKeys.h"

enum class EffectName {
    button_click = 0,
    win = 1,
    close = 2,
    coin = 3,
    daily = 4,
    click_box = 5,
    eat_box = 6,
    eat_cool = 7,
    eat_great = 8,
    eat_perffect = 9,
    time = 10,
    item = 11,
};
inline constexpr int kEffectCount = 12;
// "button_click", "eat_box", ...: the effect's name, which is also its clip's file name.
const char* EffectNameText(EffectName e);

struct SoundEffectValue {
    EffectName effectName = EffectName::button_click;  // labels the entry only
    std::vector<engine::AudioClipRef> lstClip;
};

namespace StringName {
inline const std::string IS_SAVED = prefkeys::kIsSaved.name;
inline const std::string MUSIC_OFF = prefkeys::kMusicOff.name;
inline const std::string SOUND_OFF = prefkeys::kSoundOff.name;
inline const std::string auto_ = "auto_off";  // `auto` is taken by the language; names no stored value
}  // namespace StringName

class controll_sound : public engine::Component, public engine::Singleton<controll_sound> {
  public:
    // ---- scene settings ----
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* effectSourse = nullptr;
    std::vector<engine::AudioClipRef> musicClips;  // track 0 plays at launch
    std::vector<SoundEffectValue> lstSound;        // one entry per EffectName, in its order

    bool musicOff = false;
    bool effectOff = false;

    controll_sound();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    // Shows the switches on the play scene's sound and music buttons; music volume 0.1.
    void starrNew();
    void SaveSound();
    static void PlayMusic(int index);
    static bool TurnOnOffEffect();
    static bool TurnOnOffMusic();
    void clickSoundMain();
    void clickMusicMain();
    static void Play2D(EffectName effect, int index, float numVolum);
    static void Play2D(const engine::AudioClipRef& clip, float numVolum);

    std::string TypeName() const override { return "controll_sound"; }

  private:
    void ShowSoundFace() const;
    void ShowMusicFace() const;
};
