/*
 * Maps the state of a running game onto preference keys, holding nothing in memory itself, so each
 * read goes back to the store. One flag decides whether a game continues: Begin and MarkInProgress
 * set it, End and Abandon clear it. The saved board stays stored when that flag is cleared.
 */
#include "systems/progress/GameInProgress.h"

#include "engine/storage/PlayerPrefs.h"
#include "systems/prefs/PrefKeys.h"

using namespace prefkeys;

bool GameInProgress::Continues() {
    return kEndgameNew.IsOne();
}
int GameInProgress::Score() {
    return kSaveScore.Get();
}
int GameInProgress::Gold() {
    return kSaveGoldeat.Get();
}
int GameInProgress::Switches() {
    return kSaveSLRD.Get();
}
int GameInProgress::Pushes() {
    return kSaveSLUP.Get();
}
bool GameInProgress::HintShown() {
    return kSaveBoolFirt.IsOne();
}
float GameInProgress::Height() {
    return kSaveFloatPosition.Get();
}
std::string GameInProgress::Board() {
    return kSaveBox.Get();
}
int GameInProgress::BoardRecords() {
    return kSaveBoxAll.Get();
}
int GameInProgress::NextBlock() {
    return kSaveNextBlock.Get();
}
// Clears only the request, not the score; read Score before Begin overwrites it.
bool GameInProgress::TakeKeptScore() {
    if (!kNewGameScoreOld.IsOne()) return false;
    kNewGameScoreOld.Set(0);
    return true;
}

// The hint flag is not reset here; End does that.
void GameInProgress::Begin(int score) {
    engine::PlayerPrefs::Batch batch;
    kEndgameNew.Set(1);
    kSaveScore.Set(score);
    kSaveSLRD.Set(0);
    kSaveSLUP.Set(0);
    kSaveGoldeat.Set(0);
}

void GameInProgress::StoreBoard(const std::string& json, int records, float height, int nextBlock) {
    engine::PlayerPrefs::Batch batch;
    kSaveBox.Set(json);
    kSaveBoxAll.Set(records);
    kSaveFloatPosition.Set(height);
    // Zero or less writes nothing, so the key keeps its earlier value.
    if (nextBlock > 0) kSaveNextBlock.Set(nextBlock);
    engine::PlayerPrefs::Save();
}

void GameInProgress::StoreScore(int score) {
    kSaveScore.Set(score);
    engine::PlayerPrefs::Save();
}

void GameInProgress::StoreGold(int collected) {
    kSaveGoldeat.Set(collected);
}

void GameInProgress::StoreHintShown() {
    kSaveBoolFirt.Set(1);
}

// Writes nothing itself: it pairs the key's name with the value to store, and `bought` is passed
// on as given, not added to the stored count.
std::pair<std::string, int> GameInProgress::SwitchesFlag(int bought) {
    return {kSaveSLRD.name, bought};
}
std::pair<std::string, int> GameInProgress::PushesFlag(int bought) {
    return {kSaveSLUP.name, bought};
}

// Unlike Begin, leaves the score and counts alone.
void GameInProgress::MarkInProgress() {
    kEndgameNew.Set(1);
}

void GameInProgress::End() {
    engine::PlayerPrefs::Batch batch;
    kEndgameNew.Set(0);
    kSaveScore.Set(0);
    kSaveBoolFirt.Set(0);
}

void GameInProgress::Abandon() {
    kEndgameNew.Set(0);
}

void GameInProgress::KeepScoreForNextGame() {
    kNewGameScoreOld.Set(1);
}
