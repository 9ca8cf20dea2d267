#pragma once
// What the whole-run objects (the save keeper, the sound player, the menu handlers) need from the
// play scene: its controller hands it down when it wakes, so nothing here reaches up into the
// game. The calls do nothing once that scene is gone.
#include <functional>

struct PlaySceneLink {
    std::function<void()> saveBoard;       // the app goes to the background
    std::function<void(bool)> setPaused;   // a panel holds (true) or releases the board
    std::function<void()> resetForReplay;  // before the play scene reloads for a fresh game
    // Show a switch's state on its button: its on face, or its off face.
    std::function<void(bool off)> showSound, showMusic, showVibration;
    std::function<void(int theme)> pickTheme;  // store theme as the one in use and apply it
    std::function<bool()> pausingPanelOpen;    // a panel that holds the board is open
    // Rewards the menu handlers asked the ad services or the community pages for.
    std::function<void(int coins)> shopVideoRewarded;
    std::function<void()> endgameVideoRewarded, shareRewarded, rateRewarded, helpRewarded;
    std::function<bool()> rateRewardOpen;  // the rate reward has not been given yet

    // The link of the play scene that is up now.
    static PlaySceneLink& Current();

    // Each call only when set: with no play scene up they do nothing.
    static void SaveBoard();
    static void SetPaused(bool paused);
    static void ResetForReplay();
    static void ShowSound(bool off);
    static void ShowMusic(bool off);
    static void ShowVibration(bool off);
    static void PickTheme(int theme);
    // False with no play scene up.
    static bool PausingPanelOpen();
    static void ShopVideoRewarded(int coins);
    static void EndgameVideoRewarded();
    static void ShareRewarded();
    static void RateRewarded();
    static void HelpRewarded();
    // False with no play scene up.
    static bool RateRewardOpen();
};
