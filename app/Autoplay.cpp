#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "app/GameProbe.h"
#include "app/Host.h"
#include "app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"
#include "game/board/Board.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "platform/ads/AdScreen.h"
#include "systems/prefs/PrefKeys.h"

namespace pellux::app {
namespace {
constexpr double kFrame = 1.0 / 60.0;

BoardShape ShapeOf(const controll_game& g) {
    BoardShape b{};
    size_t rows = 0;
    for (int c = 0; c < kColumns; ++c) {
        b.hang[c] = g.hang[c];
        rows = std::max(rows, static_cast<size_t>(std::max(0, g.hang[c])));
    }
    b.cells.assign(kColumns, std::vector<int>(rows + 1, 0));
    for (auto& blk : g.list_all) {
        if (!blk || blk->gold || blk->cot < 0 || blk->cot >= kColumns || blk->hang < 0) continue;
        auto& col = b.cells[static_cast<size_t>(blk->cot)];
        if (static_cast<size_t>(blk->hang) < col.size()) col[static_cast<size_t>(blk->hang)] = blk->id;
    }
    b.next =
        g.rd >= 0 && g.rd < static_cast<int>(g.listIntrd.size()) ? g.listIntrd[static_cast<size_t>(g.rd)] : 2;
    return b;
}

// Neither the shot nor anything of the last shot is still moving.
bool ReadyToShoot(const controll_game& g) {
    if (!g.okplay || g.checkClick || g.checkEndGame || controll_game::okok) return false;
    for (auto& b : g.list_all)
        if (b && !b->checkok && !b->gold) return false;
    return true;
}
}  // namespace

namespace {
// The daily reward's panel, when it is up, is closed as a player in a hurry does; the reward stays
// open, so every launch of a soak run meets the panel alike. True when it was there.
bool CloseDailyReward() {
    auto buttons = engine::Button::FindBound("ClosePanel");
    if (buttons.empty()) return false;
    engine::PointerDispatch::Get().QueueClick(buttons.front());
    return true;
}

// A panel holding the board (the help offer, a milestone) is dealt with as a player in a hurry
// does: an offer declined, a reward taken plainly. True when a button was pressed.
bool DealWithPausingPanel() {
    if (!controll_game::checkPause) return false;
    const int plain = 3;
    for (auto found :
         {engine::Button::FindBound("ClosePanel"), engine::Button::FindBound("buttonPuup4", &plain),
          engine::Button::FindBound("buttonPuup3")}) {
        if (found.empty()) continue;
        engine::PointerDispatch::Get().QueueClick(found.front());
        return true;
    }
    return false;
}
}  // namespace

std::vector<GameRecord> Autoplay(Host& host, int games, std::ostream& out, AutoplayLimits limits) {
    std::vector<GameRecord> records;
    host.LoadFirstScene();
    int64_t total = 0;
    auto frame = [&] {
        // A full-screen ad is closed at once, as a player in a hurry does: its frames would
        // otherwise stand still until the cap.
        auto& ads = platform::ads::AdScreen::Get();
        if (ads.IsCoveringGame()) ads.CloseNow();
        host.Frame(kFrame);
        ++total;
        if (limits.afterFrame) limits.afterFrame();
    };
    // A stop signal ends the run where it stands, as the frame cap does.
    auto capped = [&] {
        return StopSignal() != 0 || (limits.maxTotalFrames >= 0 && total >= limits.maxTotalFrames);
    };
    for (int game = 0; game < games && !capped(); ++game) {
        GameRecord rec;
        int64_t startFrame = total;
        double startTime = engine::Time::time;
        bool started = false;
        while (!capped() && total - startFrame < limits.maxFramesPerGame) {
            controll_game* g = controll_game::instance.get();
            if (!g) {
                frame();
                continue;
            }
            if (g->checkEndGame) {
                rec.finished = true;
                break;
            }
            if (!g->okplay) {
                if (!started && CloseDailyReward()) {
                    frame();
                    continue;
                }
                if (!started) {
                    auto buttons = engine::Button::FindBound("taptap");
                    if (!buttons.empty()) {
                        engine::PointerDispatch::Get().QueueClick(buttons.front());
                        started = true;
                    }
                }
                frame();
                continue;
            }
            if (started && DealWithPausingPanel()) {
                frame();
                continue;
            }
            if (!ReadyToShoot(*g)) {
                frame();
                continue;
            }
            int c = ChooseColumn(ShapeOf(*g));
            auto* area = probe::TapArea(c);
            if (!area) {
                frame();
                continue;
            }
            engine::PointerDispatch::Get().QueueDownOn(area);
            frame();
            if (auto* again = probe::TapArea(c)) engine::PointerDispatch::Get().QueueUpOn(again);
            frame();
            ++rec.shots;
        }
        controll_game* g = controll_game::instance.get();
        rec.score = g ? g->score : 0;
        rec.best = prefkeys::kSaveHighScore.Get();
        rec.coins = prefkeys::kCoinGame.Get();
        rec.frames = total - startFrame;
        rec.seconds = engine::Time::time - startTime;
        nlohmann::ordered_json line{{"game", game + 1},       {"shots", rec.shots},
                                    {"score", rec.score},     {"best", rec.best},
                                    {"coins", rec.coins},     {"frames", rec.frames},
                                    {"seconds", rec.seconds}, {"finished", rec.finished}};
        out << line.dump() << "\n" << std::flush;
        records.push_back(rec);
        if (!rec.finished) {
            if (!capped())
                engine::Log::Error("autoplay: game " + std::to_string(game + 1) +
                                   " did not end within its frame cap");
            break;
        }
        // Replay as a player would, once the end-of-game panel offers it.
        bool replayed = false;
        for (int i = 0; i < 60 * 30 && !replayed && !capped(); ++i) {
            int two = 2;
            auto buttons = engine::Button::FindBound("click_settingMain", &two);
            if (!buttons.empty()) {
                engine::PointerDispatch::Get().QueueClick(buttons.front());
                replayed = true;
            }
            frame();
        }
        if (!replayed) {
            if (game + 1 < games) engine::Log::Error("autoplay: the replay button never became clickable");
            break;
        }
        // Let the reload happen before reading the new game.
        for (int i = 0; i < 3; ++i) frame();
    }
    return records;
}

bool AutoplayModel(int games, uint32_t seed, std::ostream& out, int64_t maxShotsPerGame) {
    bool allEnded = true;
    for (int game = 0; game < games && StopSignal() == 0; ++game) {
        board::Board board(seed + static_cast<uint32_t>(game));
        const board::ModelGame played = board::PlayModelGame(board, maxShotsPerGame);
        nlohmann::ordered_json line{{"game", game + 1},
                                    {"shots", played.shots},
                                    {"score", played.score},
                                    {"finished", played.finished}};
        out << line.dump() << "\n" << std::flush;
        allEnded = allEnded && played.finished;
    }
    return allEnded;
}

}  // namespace pellux::app
