/*
 * Plays background music and one-shot effects, and keeps the two off switches that silence them.
 * Awake takes the single instance, loads or defaults the switches, stores them and starts the
 * first track; Start schedules a later refresh of the play scene's buttons. The static calls work
 * through that instance and leave everything alone while there is none. A button click flips its
 * switch, updates the face and then saves, so memory, screen and store agree.
 */
#include "systems/progress/controll_sound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/PlaySceneLink.h"

using engine::PlayerPrefs;

const char* EffectNameText(EffectName e) {
    static const char* const names[kEffectCount] = {"button_click", "win",          "close",   "coin",
                                                    "daily",        "click_box",    "eat_box", "eat_cool",
                                                    "eat_great",    "eat_perffect", "time",    "item"};
    // A number cast to the enum can lie outside the table, and Play2D passes such a value on when
    // it logs, so it is answered with "?" instead of a read past the end.
    const int i = static_cast<int>(e);
    return i >= 0 && i < kEffectCount ? names[i] : "?";
}

controll_sound::controll_sound() {
    ENGINE_METHOD(starrNew);
}

void controll_sound::Awake() {
    // A further copy stops here, before it could rewrite the stored switches or restart the music.
    if (!ClaimInstance()) return;
    engine::DontDestroyOnLoad(gameObject());
    if (prefkeys::kIsSaved.Has()) {
        effectOff = prefkeys::kSoundOff.Get() != 0;
        musicOff = prefkeys::kMusicOff.Get() != 0;
    } else {
        effectOff = false;
        musicOff = false;
    }
    // On a first launch this creates the saved marker, without which starrNew would leave the
    // buttons alone. The switches must be set by now, as PlayMusic reads musicOff.
    SaveSound();
    PlayMusic(0);
}

void controll_sound::Start() {
    if (!IsInstance()) return;
    Invoke("starrNew", 1);
}

void controll_sound::OnDestroy() {
    ReleaseInstance();
}

void controll_sound::ShowSoundFace() const {
    PlaySceneLink::ShowSound(effectOff);
}

void controll_sound::ShowMusicFace() const {
    PlaySceneLink::ShowMusic(musicOff);
}

void controll_sound::starrNew() {
    if (engine::SceneManager::GetActiveScene().name != "main") return;
    if (musicSource) musicSource->volume = 0.1f;
    if (!prefkeys::kIsSaved.Has()) return;
    ShowSoundFace();
    ShowMusicFace();
}

void controll_sound::SaveSound() {
    // "is_saved" vouches for the two switches, so all three go together.
    PlayerPrefs::Batch batch;
    prefkeys::kMusicOff.Set(musicOff ? 1 : 0);
    prefkeys::kSoundOff.Set(effectOff ? 1 : 0);
    prefkeys::kIsSaved.Set("true");
}

void controll_sound::PlayMusic(int index) {
    controll_sound* self = instance.get();
    if (!self || self->musicOff || !self->musicSource) return;
    // An index outside the list keeps the source's present clip, which is then played from Play as
    // usual.
    if (index >= 0 && index < static_cast<int>(self->musicClips.size()))
        self->musicSource->clip = self->musicClips[index];
    if (self->musicSource->enabled()) self->musicSource->Play();
}

// Returns the new state, true meaning effects are off. Nothing is stored until the caller runs
// SaveSound.
bool controll_sound::TurnOnOffEffect() {
    controll_sound* self = instance.get();
    if (!self) return false;
    self->effectOff = !self->effectOff;
    return self->effectOff;
}

bool controll_sound::TurnOnOffMusic() {
    controll_sound* self = instance.get();
    if (!self) return true;
    self->musicOff = !self->musicOff;
    if (!self->musicSource) return true;
    if (self->musicOff)
        self->musicSource->Stop();
    else
        self->musicSource->Play();
    return self->musicOff;
}

void controll_sound::clickSoundMain() {
    TurnOnOffEffect();
    ShowSoundFace();
    SaveSound();
}

void controll_sound::clickMusicMain() {
    const bool off = TurnOnOffMusic();
    // Without a music source the switch still toggles; the button then shows its off face.
    PlaySceneLink::ShowMusic(off);
    SaveSound();
}

void controll_sound::Play2D(EffectName effect, int index, float numVolum) {
    controll_sound* self = instance.get();
    if (!self) return;
    const int e = static_cast<int>(effect);
    // The entry is found by position, not by its effectName label. This test precedes the off
    // switch, so a missing clip is logged even while effects are silenced.
    if (e < 0 || e >= static_cast<int>(self->lstSound.size()) || self->lstSound[e].lstClip.empty()) {
        engine::Log::Error(std::string("controll_sound: no clip for the effect ") + EffectNameText(effect));
        return;
    }
    const auto& clips = self->lstSound[e].lstClip;
    // Clamps to the clips there are: with three of them, index 5 plays clip 2 and index -1 plays
    // clip 0.
    if (index >= static_cast<int>(clips.size())) index = static_cast<int>(clips.size()) - 1;
    if (index < 0) index = 0;
    if (self->effectOff) return;
    Play2D(clips[index], numVolum);
}

void controll_sound::Play2D(const engine::AudioClipRef& clip, float numVolum) {
    controll_sound* self = instance.get();
    if (!self || self->effectOff || !self->effectSourse || !clip) return;
    // The source's volume, not the shot's: the latest call sets the loudness of every effect
    // still sounding on it. Set first so the new one starts at it; the others follow at the
    // source's next update.
    self->effectSourse->volume = numVolum;
    self->effectSourse->PlayOneShot(clip);
}
