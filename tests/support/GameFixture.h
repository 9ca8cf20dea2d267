#pragma once
// The headless play scene: a fresh world with the engine systems installed, the preference store
// in memory, scene 1 loaded, 1/60 s frames, taps on the columns' tap areas, the board as text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/os/LocalClock.h"
#include "engine/os/Paths.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Resources.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"
#include "game/RunState.h"
#include "game/board/SavedBoard.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "scenes/Scenes.h"
#include "systems/progress/SaveLoad.h"
#include "systems/progress/controllDaily.h"
#include "tests/support/BoardText.h"

namespace testsupport {

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::Reset();
        engine::SceneManager::ClearRegistry();
        engine::Log::Clear();
        engine::PlayerPrefs::OpenInMemory();
        InstallSystems();
        ResetStatics();
        engine::Random::InitState(12345);
        engine::Camera::SetReferenceResolution(1080, 1920);  // as the app sets it
#ifdef PELLUX_TEST_ASSETS_DIR
        engine::Resources::SetRoot(PELLUX_TEST_ASSETS_DIR);
#endif
        pellux::scenes::RegisterScenes();
        UseOwnDataDir();
    }

    void TearDown() override {
        engine::World::Reset();
        engine::SceneManager::ClearRegistry();
        engine::PlayerPrefs::OpenInMemory();
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        engine::Paths::Reset();
        engine::LocalClock::SetStart(std::nullopt);
    }

    // The day file goes to a folder of the test's own, on a pinned clock, with today's reward
    // taken; a test of the calendar starts its week afresh with a new data dir of its own.
    static inline const engine::DateTime kToday{2026, 6, 15, 12, 0, 0};
    void UseOwnDataDir() {
        static int serial = 0;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("pellux-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(dataDir_);
        engine::Paths::SetDataDir(dataDir_);
        engine::LocalClock::SetStart(kToday);
        // Today's reward taken: a replay's new scene opens no panel either.
        SaveLoad().saveDay();
        engine::PlayerPrefs::SetInt("trueDay", 1);
    }
    std::filesystem::path dataDir_;
    bool closeDaily_ = true;  // LoadGame closes the daily reward's panel when it opens

    // Input, physics, tweens and layout; no renderer, so frames are logic only.
    static void InstallSystems() {
        engine::InstallSystems(nullptr);
    }

    // Statics outlive scenes, and so would outlive a test.
    static void ResetStatics() {
        RunState::NewRun();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    static void Wait(double seconds) {
        Step(static_cast<int>(std::ceil(seconds * 60 - 1e-9)));
    }
    // Steps until the condition holds, at most maxSeconds; true when it held.
    static bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Loads the play scene and runs its creation and start steps.
    void LoadGame() {
        engine::SceneManager::LoadScene(1);
        Step(2);
        ASSERT_NE(controll_game::instance.get(), nullptr);
        // The day's reward opens over the board at every launch until it is taken.
        if (controllDaily* daily = controllDaily::instance.get(); closeDaily_ && daily && daily->panelOpen())
            daily->ClosePanel();
    }
    // The start tap, then until play has begun.
    void StartPlay() {
        // A replay's new scene may open the day's reward again (a test's own data dir has no day).
        if (controllDaily* daily = controllDaily::instance.get(); closeDaily_ && daily && daily->panelOpen())
            daily->ClosePanel();
        auto buttons = engine::Button::FindBound("taptap");
        ASSERT_FALSE(buttons.empty());
        engine::PointerDispatch::Get().QueueClick(buttons.front());
        ASSERT_TRUE(StepUntil([this] { return game().okplay; }, 1));
    }
    // Presses the first clickable button bound to handler (and arg), as a script's `click` does,
    // and runs the frame that delivers it. False when no such button is clickable.
    bool Click(const std::string& handler, std::optional<int> arg = std::nullopt) {
        auto buttons = engine::Button::FindBound(handler, arg ? &*arg : nullptr);
        if (buttons.empty()) return false;
        engine::PointerDispatch::Get().QueueClick(buttons.front());
        Step();
        return true;
    }
    // The app killed and launched again: a new world over the same store.
    void Relaunch() {
        engine::World::Reset();
        InstallSystems();
        ResetStatics();
        LoadGame();
    }
    // A saved game in progress: the next LoadGame continues it.
    static void StoreBoard(const std::vector<save_inforBOX>& records, float height) {
        newSAve board{records};
        engine::PlayerPrefs::SetString("Save_Box", board.ToJson());
        engine::PlayerPrefs::SetInt("Save_BoxAll", static_cast<int>(records.size()));
        engine::PlayerPrefs::SetFloat("Save_floatPosition", height);
        engine::PlayerPrefs::SetInt("endgame_new", 1);
    }
    // Columns given top row first, as BoardText shows them.
    static std::vector<save_inforBOX> Columns(const std::vector<std::vector<int>>& columns) {
        std::vector<save_inforBOX> out;
        for (int c = 0; c < static_cast<int>(columns.size()); ++c)
            for (int r = 0; r < static_cast<int>(columns[c].size()); ++r)
                out.push_back({columns[c][r], r, c, false});
        return out;
    }
    // A continued game with this board at the board's start height, settled, and play started.
    void PlayBoard(const std::vector<std::vector<int>>& columns) {
        StoreBoard(Columns(columns), 0);
        LoadGame();
        for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = carrier->yyFist;
        ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3)) << Board();
        StartPlay();
    }

    controll_game& game() const {
        return *controll_game::instance.get();
    }
    engine::PointerEvents* TapArea(int c) const {
        return game().boxCLick[c]->gameObject()->GetComponent<engine::PointerEvents>();
    }
    void Down(int c) {
        engine::PointerDispatch::Get().QueueDownOn(TapArea(c));
    }
    void Up(int c) {
        engine::PointerDispatch::Get().QueueUpOn(TapArea(c));
    }
    void Tap(int c) {
        Down(c);
        Step();
        Up(c);
        Step();
    }
    // Shoots `value` into column c and waits until the shot is resolved and the board is still.
    // A value that no shot can have is a mistake in the test, not a 2.
    void Shoot(int c, int value = 0) {
        if (value) {
            const std::vector<int>& spawn = game().listIntrd;
            auto it = std::find(spawn.begin(), spawn.end(), value);
            if (it == spawn.end()) {
                ADD_FAILURE() << "Shoot: " << value << " is not a value a shot can have";
                return;
            }
            game().rd = static_cast<int>(it - spawn.begin());
        }
        Tap(c);
        ASSERT_TRUE(StepUntil([this] { return !game().checkClick && Settled(); }, 6)) << Board();
    }
    // Every block has arrived and no merge is running.
    bool Settled() const {
        if (game().isChecking || controll_game::okok) return false;
        for (const auto& ref : game().list_all)
            if (ref && (ref->isMoving || !ref->checkok) && !ref->gold) return false;
        return true;
    }
    std::string Board() const {
        return game().BoardText();
    }
    // Columns as BoardText writes them, for expectations: {{16, 8}, {}, ...}.
    static std::string BoardOf(const std::vector<std::vector<int>>& columns) {
        return testsupport::BoardOf(columns);
    }
};

}  // namespace testsupport
