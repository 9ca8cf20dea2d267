#pragma once
// Milestone rewards: the first 2048, 4096, ... 524288 of an installation opens a panel that pays
// coins plainly or doubled by a rewarded video. The game controller derives from this, so the
// panel's settings, state and handlers are its own (controll_game::PUUP, ::check2048, ...); what
// the panel needs of the rest of the scene (coins, themes, the rate offer) it asks the controller.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class controll_game;

class MilestoneRewards {
  public:
    // ---- scene settings: the milestone panel ----
    engine::GameObject* puupobj = nullptr;  // the panel
    engine::GameObject* objPup = nullptr;   // its content, which its buttons close
    engine::Text* numPuup = nullptr;        // the milestone's value
    engine::Text* effcoin = nullptr;        // the plain reward
    // [0] and [4] shown for a coin reward, [1] to [3] hidden; [5] shows the doubled reward, [7] the plain.
    std::array<engine::GameObject*, 8> objchidPup{};
    std::array<engine::GameObject*, 2> effpuup{};  // celebrations: [0] up to 4096, [1] from 8192
    std::array<engine::GameObject*, 2>
        objcoineff{};  // [0] the burst shown while paying, [1] where coins rise

    // ---- milestones (handled in this scene; the stored keys say which were ever rewarded) ----
    bool check2048 = false, check4096 = false, check8192 = false, check16384 = false, check32768 = false,
         check65536 = false, check131072 = false, check262144 = false, check524288 = false;
    std::array<std::string, 9> numPuupString{"2048",  "4096",   "8192",   "16384", "32768",
                                             "65536", "131072", "262144", "524288"};
    int coineff = 0;               // the panel's plain reward
    int puupOpen = -1;             // the milestone the panel shows, or -1
    bool puupPaid = false;         // its reward has been claimed: the reward buttons do nothing more
    int puupOpening = 0;           // counts openings, so a late video reward pays only the panel it was for
    std::vector<int> puupWaiting;  // milestones of the same chain, shown when the panel closes
    bool milestonesOnBoardOffered = false;

    // Runs inside a merge on the merged value.
    void MilestoneCheck(int value);
    void PUUP(int a, int b);
    // The close button.
    void buttonPuup3();
    // The reward buttons: a = 2 doubled by a rewarded video, a = 3 plain.
    void buttonPuup4(int a);
    void coinX2VIdeoEndgamePup(int a);
    void offEffPup();
    engine::IEnumerator offPuup(float seconds, int a);
    bool& MilestoneFlag(int a);
    // "Save_check2048" ... "Save_check524288".
    std::string MilestoneKey(int a) const;
    bool MilestonePanelOpen() const;
    // Offers each milestone whose value is on the board and whose key was never written; once per
    // scene, when play begins.
    void OfferMilestonesOnBoard();
    // The reward buttons usable, or greyed and inert once the opening's reward is claimed.
    void ShowRewardButtons(bool usable);
    // Hides the panel and shows a milestone that waited for it, if any.
    void CloseMilestonePanel();
    // The rate panel 2 s after a claim, until the rate reward has been taken.
    void OfferRate();

  private:
    controll_game& Game();
};
