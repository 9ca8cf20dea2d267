// The objects that live for the whole run, the camera and the canvas.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics2D.h"
#include "game/CameraShake.h"
#include "scenes/main/MainSceneParts.h"
#include "scenes/main/Templates.h"
#include "systems/progress/MrQuill.h"
#include "systems/progress/backsave.h"
#include "systems/progress/controll_sound.h"
#include "systems/ui/PoolsControll.h"

namespace pellux::scenes {
using namespace engine;

namespace {

// The sound player with its music and effect sources. Scene data: the music, streamed (music.wav on
// the desktop; the web package carries music.ogg alone), and one clip per effect, <effect
// name>.wav, in the enumeration's order.
void BuildSoundPlayer() {
    GameObject* root = GameObject::Create("controll_sound");
    auto* music = GameObject::Create("musicSource", &root->transform())->AddComponent<AudioSource>();
    music->loop = true;
    music->volume = 0.1f;
    auto* effects = GameObject::Create("effectSourse", &root->transform())->AddComponent<AudioSource>();
    auto* sound = root->AddComponent<controll_sound>();
    sound->musicSource = music;
    sound->effectSourse = effects;
    // A copy built by a reload destroys itself at once; the clips are cached by path.
    if (auto clip = Audio::LoadStream("audio/music")) sound->musicClips.push_back(clip);
    for (int i = 0; i < kEffectCount; ++i) {
        SoundEffectValue entry;
        entry.effectName = static_cast<EffectName>(i);
        if (auto clip = Audio::LoadClip(std::string("audio/") + EffectNameText(entry.effectName)))
            entry.lstClip.push_back(clip);
        sound->lstSound.push_back(std::move(entry));
    }
}

}  // namespace

void BuildWholeRunObjects() {
    // The pool of weighted draws must exist before the first pick.
    GameObject::Create("backsave")->AddComponent<backsave>();
    GameObject::Create("MrQuill")->AddComponent<MrQuill>();
    BuildSoundPlayer();
    auto* pools = GameObject::Create("PoolsControll")->AddComponent<PoolsControll>();
    pools->poolPrefs = {&kScoreTextTemplate, &kImpactTemplate};
}

void BuildPlayCamera() {
    GameObject* cameraObj = MakeCamera(palette::kBackdrop);
    auto* body = cameraObj->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->freezeRotation = true;
    cameraObj->AddComponent<CameraShake>();
}

MainSceneParts BuildPlayCanvas() {
    MainSceneParts scene;
    scene.canvas = &MakeCanvas("Canvas", 0)->transform();
    return scene;
}

}  // namespace pellux::scenes
