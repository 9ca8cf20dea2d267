/*
 * Drives trails, particle systems and animators through a simulated world and checks their state
 * after exact numbers of frames. The tests build objects, set public fields and then call Step,
 * which advances the fixture's world in frames of 1/60 s, so expected counts and positions follow
 * from frame arithmetic. Animation events reach a small recording component by name, and it stamps
 * them with the frame number. The last test adds an offscreen renderer as a world system and reads
 * back pixels; it unregisters that system before shutting the renderer down.
 */
#include "engine/render/Effects.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

using RenderEffectsTest = testsupport::WorldTest;

TEST_F(RenderEffectsTest, TrailKeepsPointsForItsTimeWhileEmitting) {
    auto* go = GameObject::Create("block");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    for (int i = 0; i < 30; ++i) {
        go->transform().localPosition = {i * 0.1f, 0, 0};
        Step();
    }
    // 0.25 s at 60 frames a second: the last 15 or 16 positions.
    ASSERT_GE(trail->points().size(), 15u);
    EXPECT_LE(trail->points().size(), 16u);
    EXPECT_EQ(trail->points().back().position, Vector3(2.9f, 0, 0));
    trail->emitting = false;
    go->transform().localPosition = {9, 0, 0};
    // 16 frames are 0.267 s, just over the trail's 0.25 s, so the old points age out. The jump to
    // x 9 must add none while emitting is off.
    Step(16);
    EXPECT_TRUE(trail->points().empty());
    trail->emitting = true;
    Step();
    Step();
    EXPECT_EQ(trail->points().size(), 1u) << "standing still adds no points";
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(RenderEffectsTest, ParticleBurstFliesOutAndDiesWithinItsLifetime) {
    Random::InitState(3);
    auto* go = GameObject::Create("fx");
    go->transform().localPosition = {1, 2, 0};
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 12;
    ps->lifetime = 0.5f;
    ps->startSpeed = 4;
    Step();
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    // Play emits the whole burst at once: the particles exist before the next Step.
    ASSERT_EQ(ps->particles().size(), 12u);
    Step(10);
    for (auto& p : ps->particles()) {
        float d = Vector3::Distance(p.position, {1, 2, 0});
        EXPECT_GT(d, 0.3f);
        // At 4 units a second, 10 frames carry a particle at most 4 * 10 / 60 = 0.667 units from
        // the emitter.
        EXPECT_LT(d, 4 * 10 / 60.f + 1e-3f);
    }
    Step(21);  // past 0.5 s
    EXPECT_FALSE(ps->isPlaying());

    auto* auto_ = GameObject::Create("auto");
    auto* onAwake = auto_->AddComponent<ParticleSystem>();
    EXPECT_FALSE(onAwake->isPlaying()) << "playOnAwake is off by default";
}

struct AnimReceiver : Component {
    std::vector<std::string> got;
    AnimReceiver() {
        RegisterMethod("Hit", [this] { got.push_back("Hit@" + std::to_string(Time::frameCount)); });
        RegisterMethod("End", [this] { got.push_back("End@" + std::to_string(Time::frameCount)); });
    }
};

AnimationClip Pulse() {
    AnimationClip clip;
    // A key holds time, scale, rotation, alpha and offset. Halfway, at 0.25 s, this gives scale
    // 1.5, 45 degrees, alpha 0.5 and an offset of 0.5 up.
    clip.keys = {{0.f, Vector3::one(), 0, 1, {}}, {0.5f, Vector3(2, 2, 2), 90, 0, {0, 1, 0}}};
    clip.events = {{0.25f, "Hit"}, {0.5f, "End"}};
    return clip;
}

TEST_F(RenderEffectsTest, AnimatorPlaysRelativeToRestAndSendsEventsOnTime) {
    auto* go = GameObject::Create("block");
    go->transform().localScale = {3, 3, 3};
    go->transform().localPosition = {5, 0, 0};
    auto* img = go->AddComponent<Image>();
    auto* rx = go->AddComponent<AnimReceiver>();
    auto* anim = go->AddComponent<Animator>();
    anim->animateAlpha = true;
    anim->animateOffset = true;
    anim->AddState("Anim1", Pulse());
    anim->Play("Anim1");
    Step(15);  // 0.25 s
    // Scale multiplies the rest value, 3 * 1.5 = 4.5, while the offset adds to it, 0 + 0.5 in y.
    EXPECT_EQ(go->transform().localScale, Vector3(4.5f, 4.5f, 4.5f));
    EXPECT_NEAR(go->transform().localRotationZ, 45, 1e-3);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-4);
    EXPECT_EQ(go->transform().localPosition, Vector3(5, 0.5f, 0));
    EXPECT_EQ(rx->got, (std::vector<std::string>{"Hit@15"}));
    Step(15);
    EXPECT_EQ(go->transform().localScale, Vector3(6, 6, 6));
    EXPECT_EQ(rx->got, (std::vector<std::string>{"Hit@15", "End@30"}));
    EXPECT_FALSE(anim->isPlaying());
    Step(10);
    EXPECT_EQ(rx->got.size(), 2u) << "a finished clip sends nothing more";

    // Playing again restarts from the rest values captured by the first Play.
    anim->Play("Anim1");
    // Play applies the first key without waiting for a Step. Had it taken its rest scale from the
    // end of the last run, this would be 6.
    EXPECT_EQ(go->transform().localScale, Vector3(3, 3, 3));
    Step(15);
    EXPECT_EQ(go->transform().localScale, Vector3(4.5f, 4.5f, 4.5f));
    anim->Play("Anim1");
    Step(14);
    // Play in mid-clip goes back to time 0, and 14 frames stop one short of the event at frame 15,
    // so the count stays at Hit, End, Hit.
    EXPECT_EQ(rx->got.size(), 3u);
    anim->Play("nope");
    EXPECT_TRUE(Log::Contains("Animator on 'block': no state named 'nope'"));
    EXPECT_EQ(anim->currentState(), "Anim1");
}

TEST_F(RenderEffectsTest, LoopingClipSendsItsEventsEveryLap) {
    auto* go = GameObject::Create("spin");
    auto* rx = go->AddComponent<AnimReceiver>();
    auto* anim = go->AddComponent<Animator>();
    AnimationClip clip = Pulse();
    clip.loop = true;
    anim->AddState("loop", clip);
    anim->Play("loop");
    Step(60);  // two laps
    // A lap is 30 frames. The End event sits exactly on the clip's end, so it must fire as the
    // clip wraps and not get lost between laps.
    EXPECT_EQ(rx->got, (std::vector<std::string>{"Hit@15", "End@30", "Hit@45", "End@60"}));
    EXPECT_TRUE(anim->isPlaying());
}

// Effects draw where their world positions are.
TEST_F(RenderEffectsTest, TrailAndParticlesDrawInWorldSpace) {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(Renderer::CreateOffscreen(108, 192));
    Renderer::Get().renderEnabled = true;
    World::Get().AddSystem(&Renderer::Get());
    GameObject::Create("cam")->AddComponent<Camera>();
    auto* go = GameObject::Create("mover");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1;
    trail->startWidth = trail->endWidth = 1;
    trail->startColor = trail->endColor = Color(1, 0, 0);
    for (int i = 0; i <= 20; ++i) {
        go->transform().localPosition = {-4 + i * 0.2f, 5, 0};
        Step();
    }
    auto* fx = GameObject::Create("fx");
    fx->transform().localPosition = {0, -5, 0};
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    ps->startSize = 1;
    ps->startColor = Color(0, 1, 0);
    ps->Play();
    Step();
    SDL_Surface* s = Renderer::Get().CaptureSurface();
    ASSERT_NE(s, nullptr);
    auto at = [&](int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
        return std::vector<int>{r, g, b};
    };
    // The trail runs along world y 5 (pixel row 46) from x -4 to 0 (pixels 14..54).
    EXPECT_GT(at(30, 46)[0], 200);
    // Pixel 80 is world x (80 - 54) / 10 = 2.6, beyond the trail's end at 0.
    EXPECT_LT(at(80, 46)[0], 50);
    EXPECT_GT(at(54, 146)[1], 150);  // the particles at world (0, -5)
    SDL_FreeSurface(s);
    World::Get().RemoveSystem(&Renderer::Get());
    Renderer::Get().Shutdown();
}

}  // namespace
