#pragma once
// The daily calendar: a reward once per calendar date over a week of seven days. Each time the
// play scene is created it decides from the day file and the stored day whether a new date has
// begun and which day is due, and opens its panel over the board before play starts. The day is
// collected with a plain claim (paid two seconds later) or doubled with a rewarded video.
//
// Only the day this decision offers ever pays: the list the panel scrolls, and the day it shows
// centred, change nothing about it. A claim's "trueDay" = 1 is written with its coins, so a kill
// before the credit offers the day again and a kill after it never pays twice. The claim also
// stores its date: the day file only hints at the last day change, the store decides.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/os/LocalClock.h"
#include "systems/prefs/PrefKeys.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class CODERUN;

class controllDaily : public engine::Component, public engine::Singleton<controllDaily> {
  public:
    static constexpr int kDays = 7;
    // The date whose reward was last claimed, as yyyymmdd (absent: none).
    static constexpr const char* kClaimDateKey = prefkeys::kDailyClaimDate.name;
    static inline engine::DateTime time_Day{};  // the zero date until a read succeeds
    static inline bool hasFile = false;

    int Mapmo = 0;  // the calendar day, stored under "selectMap"
    std::array<int, kDays> coinday{25, 25, 50, 25, 25, 25, 50};
    int idSelectmap = 0;  // the day the list shows centred; it pays nothing

    // ---- scene settings ----
    engine::GameObject* OBJ_Daily = nullptr;     // the panel
    engine::GameObject* taptap = nullptr;        // the start-of-play overlay
    engine::GameObject* coixxx = nullptr;        // the coin counter's layer (it has a Canvas)
    std::vector<engine::GameObject*> obj_true;   // a day's tick
    std::vector<engine::GameObject*> obj_num;    // a day's number
    std::vector<engine::GameObject*> lookMap;    // a past day's overlay
    std::vector<engine::GameObject*> objglow;    // today's glow
    std::vector<engine::GameObject*> weekTicks;  // the week's small slots: a claimed day's tick
    std::vector<engine::GameObject*> weekToday;  // and today's mark
    std::vector<engine::Button*> buttonclick;    // a day's button, live on today
    std::vector<engine::Button*> claimButtons;   // the plain and the video claim
    engine::Text* txtcoin = nullptr;             // today's reward, "X25"
    engine::Text* sda = nullptr;                 // the balance after a plain claim
    CODERUN* objrun = nullptr;                   // the particle coin fly of the video claim
    // Seconds the balance shows after a plain claim's coins land before the panel closes by
    // itself; negative keeps it open until the player closes it.
    float closeAfterPlainClaim = -1;

    static constexpr int kOpenSortingOrder = 82;
    static constexpr int kRestSortingOrder = 20;
    static constexpr float kPlainClaimDelay = 2;
    static constexpr engine::Color kSpentTint = engine::Color(0.55f, 0.55f, 0.55f, 1);

    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    void show_Day();
    void selectmap();
    void contollSelect(int map);
    void clickDaily(int a);
    void hhh();
    void clickDailyClaim();
    void ClosePanel();
    void CloseIfOpen();

    // The day this scene's decision offers (-1: none), and whether a claim would still be taken.
    int offeredDay() const { return day_; }
    bool claimable() const;
    bool panelOpen() const;

    std::string TypeName() const override { return "controllDaily"; }

  private:
    static int DateKey(const engine::DateTime& t);
    static std::optional<engine::DateTime> ClaimedDate();
    void MoveBackToToday(const engine::DateTime& last, const engine::DateTime& now);
    std::vector<std::pair<std::string, int>> ClaimFlags() const;
    void Open(int d);
    void SetCounterOrder(int order);
    void AfterClaim();

    int day_ = -1;
    bool claimed_ = false;
    int ticket_ = 0;        // the plain claim's credit, owed until hhh
    int decisionDate_ = 0;  // the date show_Day decided for, as yyyymmdd
};
