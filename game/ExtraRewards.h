#pragma once
// The extra rewards: the end panel's video and share, the rate panel and its reward, and the help
// offer. The game controller derives from this, so their settings, state and handlers are its own
// (controll_game::controlRate, ::objrate, ...); what they need of the rest of the scene (coins,
// boosters, the end panel, the milestone panel) they ask the controller.
#include <array>
#include <string>

#include "engine/core/Coroutine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class controll_game;

class ExtraRewards {
  public:
    // ---- scene settings ----
    engine::GameObject* objrate = nullptr;  // the rate panel
    std::array<engine::GameObject*, 2>
        objContrrate{};                               // [0] its reward confirmation, [1] where its coins rise
    std::array<engine::GameObject*, 2> Buttonrate{};  // the settings' rate button with and without the reward
    engine::Text* txtHelpCoin = nullptr;              // the help offer's price
    // Over the bottom bar once a share is made: where this desktop saved it (it has no share sheet).
    engine::GameObject* objShareSaved = nullptr;
    engine::Text* txtShareSaved = nullptr;
    static constexpr double kShareSavedSeconds = 6;

    // ---- rewards given this scene ----
    bool rateRewardGiven = false;
    bool shareEndgamePaid = false;
    bool videoEndgamePaid = false;

    // The end panel's video and share rewards: each once per game.
    void coinX2VIdeoEndgame();
    void coinShareEndgame();
    // The picture a share carries: the board and the score as they are, without the end panel, its
    // native ad or the banner's strip. False when it cannot be written.
    bool WriteSharePicture(const std::string& path);
    // Opens the rate panel after `seconds`, unless the game has ended by then.
    engine::IEnumerator showrate(float seconds);
    void controlRate();
    engine::IEnumerator addeffct1111rate(float seconds, int coinx);
    // The rate reward is still to be had: never paid and not on its way.
    bool RateRewardOpen() const;
    // The help offer, once per game and never over the end panel.
    void CheckHelp();
    void controllHelp();

  private:
    controll_game& Game();
};
