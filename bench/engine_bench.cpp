// The engine's own frame cost: 1,000 updating components, 200 running stepped tasks and
// 100 tweens, logic only (no rendering).
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
// Chases its target and, once there, mirrors the target's x, from (3, 4, 0) to (-3, 4, 0) and
// back, so it does not come to rest.
struct Mover : Component {
    Vector3 velocity;
    Vector3 target{3, 4, 0};
    void Update() override {
        Vector3 p = transform()->position();
        transform()->SetPosition(Vector3::SmoothDamp(p, target, velocity, 0.1f, Time::deltaTime));
        if (p == target) target = {-target.x, target.y, 0};
    }
};

struct Ticker : Component {
    int ticks = 0;
    // Never finishes, so the number of running tasks stays constant. Odd i resumes every frame,
    // even i after 0.05 s, about three frames at 1/60 s: the 200 tasks split evenly between the
    // two kinds of wait.
    IEnumerator Run(int i) {
        for (;;) {
            ++ticks;
            if (i % 2)
                co_await NextFrame();
            else
                co_await WaitForSeconds(0.05);
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    World::Reset();
    // Paired with the RemoveSystem at the end, since the benchmark library calls this function
    // more than once.
    World::Get().AddSystem(&Tween::Get());
    auto* root = GameObject::Create("root");
    for (int i = 0; i < 1000; ++i) {
        auto* o = GameObject::Create("m" + std::to_string(i), &root->transform());
        o->AddComponent<Mover>();
    }
    auto* tick = GameObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < 200; ++i) tick->StartCoroutine(tick->Run(i));
    std::vector<GameObject*> tweened;
    for (int i = 0; i < 100; ++i) tweened.push_back(GameObject::Create("t" + std::to_string(i)));
    // A tween lasts 1 s, about 60 frames; starting finished ones again keeps 100 running however
    // long the measurement takes.
    auto restartTweens = [&] {
        for (size_t i = 0; i < tweened.size(); ++i)
            if (!Tween::IsTweening(tweened[i]))
                Tween::Move(tweened[i], {float(i % 7), float(i % 5), 0}, 1.0f).setEase(Ease::OutExpo);
    };
    restartTweens();
    World::Get().Frame(1.0 / 60);  // Start calls
    // The scan for finished tweens is timed along with the frame.
    for (auto _ : state) {
        World::Get().Frame(1.0 / 60);
        restartTweens();
    }
    // Should read 200; a lower figure means that tasks ended and the frame measured less work.
    state.counters["coroutines"] = static_cast<double>(World::Get().runningCoroutines());
    World::Get().RemoveSystem(&Tween::Get());
    World::Reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace
