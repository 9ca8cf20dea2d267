// The game's frame on a full board: five columns twelve deep, with merge chains running.
// Rendering is off (no renderer installed); each iteration is one 1/60 s frame of the world.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "game/scrpit_vacham.h"
#include "progress/SavedBoard.h"
#include "scenes/Scenes.h"
#include "ui/Scrpit_Text.h"

namespace {

constexpr int kDepth = 12;

void Frame() {
    engine::World::Get().Frame(1.0 / 60.0);
}

// Every column holds 2^12 down to 2: a 2 shot under it runs a chain of twelve merges.
void BuildFullBoard() {
    engine::World::Reset();
    engine::SceneManager::ClearRegistry();
    engine::Log::Clear();
    engine::PlayerPrefs::OpenInMemory();
    engine::InstallSystems(nullptr);
    controll_game::gameould = controll_game::okok = controll_game::checkPause = false;
    engine::Random::InitState(7);
    engine::Resources::SetRoot(PELLUX_ASSETS_DIR);
    pellux::scenes::RegisterScenes();

    newSAve board;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < kDepth; ++r) board.classFlow.push_back({1 << (kDepth - r), r, c, false});
    engine::PlayerPrefs::SetString("Save_Box", board.ToJson());
    engine::PlayerPrefs::SetInt("Save_BoxAll", static_cast<int>(board.classFlow.size()));
    engine::PlayerPrefs::SetInt("endgame_new", 1);
    engine::SceneManager::LoadScene(1);
    Frame();
    Frame();
    controll_game& game = *controll_game::instance.get();
    for (run_obj* carrier : game.objpanenUp) carrier->transform()->localPosition.y = carrier->yyFist;
    // The board reaches far below the end line; here it keeps playing.
    for (auto* line : engine::World::FindObjectsOfType<scrpit_vacham>()) line->vacham = true;
    for (int i = 0; i < 30; ++i) Frame();
    game.okplay = true;
}

// A 2 shot under a column runs its chain; the board is built afresh for each chain, so the other
// four columns stay full.
void BM_FullBoardFrameWithChains(benchmark::State& state) {
    const bool physics = state.range(0) != 0;
    BuildFullBoard();
    if (!physics) engine::World::Get().RemoveSystem(&engine::Physics2D::Get());
    int column = 0;
    bool shot = false;
    int64_t chains = 0, frames = 0, blockFrames = 0;
    for (auto _ : state) {
        controll_game& game = *controll_game::instance.get();
        if (!game.checkClick && shot) {
            state.PauseTiming();
            ++chains;
            column = (column + 1) % 5;
            BuildFullBoard();
            if (!physics) engine::World::Get().RemoveSystem(&engine::Physics2D::Get());
            shot = false;
            state.ResumeTiming();
        }
        controll_game& now = *controll_game::instance.get();
        if (!shot) {
            now.rd = 0;
            auto* area = now.boxCLick[column]->gameObject()->GetComponent<engine::PointerEvents>();
            engine::Input::Get().QueueDownOn(area);
            engine::Input::Get().QueueUpOn(area);
            shot = true;
        }
        Frame();
        ++frames;
        blockFrames += static_cast<int64_t>(now.list_all.size());
    }
    state.counters["chains"] = static_cast<double>(chains);
    state.counters["avg_blocks"] = frames ? static_cast<double>(blockFrames) / frames : 0;
}
// Arg 1: the whole frame. Arg 0: without the physics system (the end line is off here anyway), which
// leaves the game's own components plus the engine's core loop, tweens and layout.
BENCHMARK(BM_FullBoardFrameWithChains)
    ->ArgName("physics")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

void BM_FullBoardFrameIdle(benchmark::State& state) {
    BuildFullBoard();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 1200 == 0) {
            // Back to the top before the board could reach the floor.
            state.PauseTiming();
            for (run_obj* carrier : controll_game::instance->objpanenUp)
                carrier->transform()->localPosition.y = carrier->yyFist;
            state.ResumeTiming();
        }
        Frame();
    }
    state.counters["blocks"] = static_cast<double>(controll_game::instance->list_all.size());
}
BENCHMARK(BM_FullBoardFrameIdle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
