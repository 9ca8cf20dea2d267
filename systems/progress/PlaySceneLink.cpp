/*
 * Passes calls on to the callbacks held by one shared link. The static calls look up Current()
 * each time, so a callback that is replaced or cleared takes effect at the next call. Calls
 * without a result go through CallIfSet, while the two questions test their callback themselves.
 */
#include "systems/progress/PlaySceneLink.h"

// Built on first use and returned by reference, so callbacks are assigned in place.
PlaySceneLink& PlaySceneLink::Current() {
    static PlaySceneLink link;
    return link;
}

namespace {
// Calling an empty std::function would throw std::bad_function_call, hence the test.
template <class Fn, class... Args>
void CallIfSet(const Fn& fn, Args... args) {
    if (fn) fn(args...);
}
}  // namespace

void PlaySceneLink::SaveBoard() {
    CallIfSet(Current().saveBoard);
}
void PlaySceneLink::SetPaused(bool paused) {
    CallIfSet(Current().setPaused, paused);
}
void PlaySceneLink::ResetForReplay() {
    CallIfSet(Current().resetForReplay);
}
void PlaySceneLink::ShowSound(bool off) {
    CallIfSet(Current().showSound, off);
}
void PlaySceneLink::ShowMusic(bool off) {
    CallIfSet(Current().showMusic, off);
}
void PlaySceneLink::ShowVibration(bool off) {
    CallIfSet(Current().showVibration, off);
}
void PlaySceneLink::PickTheme(int theme) {
    CallIfSet(Current().pickTheme, theme);
}
void PlaySceneLink::ShopVideoRewarded(int coins) {
    CallIfSet(Current().shopVideoRewarded, coins);
}
void PlaySceneLink::EndgameVideoRewarded() {
    CallIfSet(Current().endgameVideoRewarded);
}
void PlaySceneLink::ShareRewarded() {
    CallIfSet(Current().shareRewarded);
}
void PlaySceneLink::RateRewarded() {
    CallIfSet(Current().rateRewarded);
}
void PlaySceneLink::HelpRewarded() {
    CallIfSet(Current().helpRewarded);
}
bool PlaySceneLink::RateRewardOpen() {
    return Current().rateRewardOpen && Current().rateRewardOpen();
}
bool PlaySceneLink::PausingPanelOpen() {
    return Current().pausingPanelOpen && Current().pausingPanelOpen();
}
