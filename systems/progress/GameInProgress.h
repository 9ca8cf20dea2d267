#pragma once
// The game in progress as the store keeps it, so that a killed app continues where it was: whether
// a game is in progress, its score, its booster and gold counts, the first-merge hint, and its
// board. Every write of these keys is one of these operations; the store's batches keep those that
// belong together in one write.
#include <string>
#include <utility>

struct GameInProgress {
    // ---- reading ----
    // The next play scene continues the saved board.
    static bool Continues();
    static int Score();
    static int Gold();
    static int Switches();
    static int Pushes();
    static bool HintShown();
    static float Height();
    static std::string Board();
    static int BoardRecords();
    static int NextBlock();  // 0 when none was saved with the board
    // The next new game keeps the stored score (the developer key C asked); true once, consumed.
    static bool TakeKeptScore();

    // ---- writing ----
    // A new game starts with `score` (0, or the one kept) and no boosters or gold yet; the caller
    // writes its empty board in the same batch.
    static void Begin(int score);
    // The board, its record count, its height and the next block (0: none) together.
    static void StoreBoard(const std::string& json, int records, float height, int nextBlock);
    static void StoreScore(int score);
    static void StoreGold(int collected);
    static void StoreHintShown();
    // The flag a booster purchase writes with its payment (the wallet's Flags entry).
    static std::pair<std::string, int> SwitchesFlag(int bought);
    static std::pair<std::string, int> PushesFlag(int bought);
    // The end line marks the game as in progress an instant before it ends it.
    static void MarkInProgress();
    // Game over: no game in progress, the score and the hint cleared.
    static void End();
    // Replay from the settings: the next play scene starts a new game.
    static void Abandon();
    // The developer key C: the next new game keeps the stored score.
    static void KeepScoreForNextGame();
};
