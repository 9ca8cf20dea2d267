#pragma once
// The play scene on a full board, shared by the logic-only and the rendered frame benchmarks:
// five columns as deep as a saved board may be, play started, and a loop that shoots a 2 under one
// column after another so a chain of merges down the whole column is always running or about to.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"
#include "game/RunState.h"
#include "game/board/BoardSize.h"
#include "game/board/SavedBoard.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "game/scrpit_vacham.h"
#include "scenes/Scenes.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/controllDaily.h"

namespace benchboard {

// As deep as a column can be: a deeper saved board is refused and the game starts afresh.
constexpr int kDepth = kRowsPerColumn;

inline void Frame() {
    engine::World::Get().Frame(1.0 / 60.0);
}

// Every column holds 2^kDepth down to 2: a 2 shot under it runs a chain of kDepth merges. With a
// renderer, every frame is drawn.
inline void BuildFullBoard(engine::Renderer* renderer = nullptr) {
    engine::World::Reset();
    // A reset world calls no destroy callbacks: the last board's panels would stay subscribed to
    // the bridge's events, and from build to build every frame would call more of them.
    RunState::NewRun();
    engine::SceneManager::ClearRegistry();
    engine::Log::Clear();
    engine::PlayerPrefs::OpenInMemory();
    engine::UninstallSystems();
    engine::InstallSystems(renderer);
    engine::Random::InitState(7);
    engine::Resources::SetRoot(PELLUX_ASSETS_DIR);
    pellux::scenes::RegisterScenes();

    newSAve board;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kDepth; ++r) board.classFlow.push_back({1 << (kDepth - r), r, c, false});
    prefkeys::kSaveBox.Set(board.ToJson());
    prefkeys::kSaveBoxAll.Set(static_cast<int>(board.classFlow.size()));
    prefkeys::kEndgameNew.Set(1);
    engine::SceneManager::LoadScene(1);
    Frame();
    Frame();
    controll_game& game = *controll_game::instance.get();
    // A board the game refused would leave the figures measuring an empty one.
    if (game.list_all.size() != board.classFlow.size()) {
        engine::Log::Error("bench: the full board was not rebuilt (" + std::to_string(game.list_all.size()) +
                           " of " + std::to_string(board.classFlow.size()) + " blocks)");
        std::abort();
    }
    for (run_obj* carrier : game.objpanenUp) carrier->transform()->localPosition.y = carrier->yyFist;
    // The board reaches far below the end line; here it keeps playing.
    for (auto* line : engine::World::FindObjectsOfType<scrpit_vacham>()) line->vacham = true;
    for (int i = 0; i < 30; ++i) Frame();
    // The daily reward's panel, when a day is due, would cover the board.
    if (controllDaily* daily = controllDaily::instance.get()) daily->ClosePanel();
    // The start tap, as a player gives it: it closes the start panel too.
    auto start = engine::Button::FindBound("taptap");
    if (!start.empty()) engine::PointerDispatch::Get().QueueClick(start.front());
    for (int i = 0; i < 60 && !game.okplay; ++i) Frame();
    game.okplay = true;
}

struct ChainOptions {
    bool physics = true;
    engine::Renderer* renderer = nullptr;
};

// One timed iteration is one 1/60 s frame. A 2 shot under a column runs its chain; the board is
// built afresh (untimed) after each chain, so the other four columns stay full. `afterBuild` adds
// to each freshly built board (untimed).
inline void RunChains(benchmark::State& state, ChainOptions opt,
                      const std::function<void()>& afterBuild = {}) {
    auto build = [&] {
        BuildFullBoard(opt.renderer);
        if (!opt.physics) engine::World::Get().RemoveSystem(&engine::Physics2D::Get());
        if (afterBuild) afterBuild();
    };
    build();
    int column = 0;
    bool shot = false;
    int64_t chains = 0, frames = 0, blockFrames = 0;
    for (auto _ : state) {
        controll_game& game = *controll_game::instance.get();
        if (!game.checkClick && shot) {
            state.PauseTiming();
            ++chains;
            column = (column + 1) % 5;
            build();
            shot = false;
            state.ResumeTiming();
        }
        controll_game& now = *controll_game::instance.get();
        if (!shot) {
            now.rd = 0;
            auto* area = now.boxCLick[column]->gameObject()->GetComponent<engine::PointerEvents>();
            engine::PointerDispatch::Get().QueueDownOn(area);
            engine::PointerDispatch::Get().QueueUpOn(area);
            shot = true;
        }
        Frame();
        ++frames;
        blockFrames += static_cast<int64_t>(now.list_all.size());
    }
    state.counters["chains"] = static_cast<double>(chains);
    state.counters["avg_blocks"] = frames ? static_cast<double>(blockFrames) / frames : 0;
}

}  // namespace benchboard
