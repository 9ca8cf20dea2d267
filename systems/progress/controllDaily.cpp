#include "systems/progress/controllDaily.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "systems/facade/BridgeController.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/CODERUN.h"
#include "systems/progress/SaveLoad.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/ui/UIAnimation.h"

using engine::DateTime;
using engine::PlayerPrefs;

namespace {

constexpr long long kSecondsPerDay = 24 * 60 * 60;

long long SecondsOf(const DateTime& t) {
    return t.DayNumber() * kSecondsPerDay + t.hour * 3600LL + t.minute * 60LL + t.second;
}

bool InWeek(int d) {
    return d >= 0 && d < controllDaily::kDays;
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

template <class T>
T* At(const std::vector<T*>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : nullptr;
}

}  // namespace

void controllDaily::Awake() {
    if (!ClaimInstance()) return;
    ENGINE_METHOD(hhh);
    ENGINE_METHOD(ClosePanel);
    ENGINE_METHOD(CloseIfOpen);
    Mapmo = prefkeys::kSelectMap.Get();
    show_Day();
}

// The wallet pays what the plain claim still owes when it goes; nothing is left to do here.
void controllDaily::OnDestroy() {
    ReleaseInstance();
}

int controllDaily::DateKey(const DateTime& t) {
    return t.year * 10000 + t.month * 100 + t.day;
}

std::optional<DateTime> controllDaily::ClaimedDate() {
    const int key = prefkeys::kDailyClaimDate.Get();
    const int y = key / 10000, m = key / 100 % 100, d = key % 100;
    if (key <= 0 || !DateTime::Valid(y, m, d, 0, 0, 0)) return std::nullopt;
    return DateTime{y, m, d, 0, 0, 0};
}

void controllDaily::show_Day() {
    // A missing file holds nothing to read; the new date below writes it.
    std::error_code ec;
    if (std::filesystem::exists(SaveLoad::DayFilePath(), ec)) SaveLoad().loadDay();
    const DateTime now = engine::LocalClock::Now();
    decisionDate_ = DateKey(now);
    // The day file is a hint and the store the truth: a file emptied, removed or damaged after a
    // claim must not make the claimed date a new day again.
    DateTime last = time_Day;
    if (auto claimed = ClaimedDate(); claimed && *claimed > last) last = *claimed;
    const long long gap = (SecondsOf(now) - SecondsOf(last)) / kSecondsPerDay;
    const int stored = prefkeys::kSelectMap.Get();
    const bool claimedToday = prefkeys::kTrueDay.Get() == 1;

    if (last.Date().DayNumber() > now.Date().DayNumber() + 1) {
        MoveBackToToday(last, now);
        return;
    }
    if (now.Date() <= last.Date()) {
        if (now.Date() < last.Date())
            engine::Log::Warning("controllDaily: the clock reads " + now.ToIso() +
                                 ", before the last day change " + last.ToIso() +
                                 "; counted as the same day");
        // A stored day outside the week is a finished cycle: nothing until the next date.
        if (!claimedToday && InWeek(stored)) {
            Open(stored);
            contollSelect(stored);
        }
        return;
    }

    // A new date: the next day of the week, back to the first after the seventh or when two
    // whole days or more have passed since the last change.
    const int next = InWeek(stored) && stored + 1 < kDays && gap < 2 ? stored + 1 : 0;
    SaveLoad file;
    std::string why;
    // The new date must be able to reach the file first: one that cannot be written would make
    // every launch a new day.
    if (!file.prepareDay(now, why)) {
        engine::Log::Error("controllDaily: the day file cannot be written (" + why +
                           "); no daily reward today");
        return;
    }
    {
        // The day and its open reward land together, before the date does: a kill between the
        // two only makes the next launch a new day again, never a second claim on one date.
        PlayerPrefs::Batch batch;
        prefkeys::kSelectMap.Set(next);
        prefkeys::kTrueDay.Set(0);
    }
    PlayerPrefs::Save();
    if (!file.commitDay(why)) {
        engine::Log::Error("controllDaily: the day file cannot be written (" + why +
                           "); no daily reward today");
        return;
    }
    hasFile = false;
    time_Day = now;
    Open(next);
    contollSelect(next);
}

// A day change stored more than a day ahead of the clock was a clock set forward (one launch
// dated years ahead would otherwise lock the calendar until then): the day is today again and
// already spent, so the calendar goes on from the next date.
void controllDaily::MoveBackToToday(const DateTime& last, const DateTime& now) {
    engine::Log::Warning("controllDaily: the last day change " + last.ToIso() +
                         " is more than a day ahead of the clock " + now.ToIso() +
                         "; taken as a clock error and moved back to today, which pays nothing");
    SaveLoad file;
    std::string why;
    const bool prepared = file.prepareDay(now, why);
    {
        PlayerPrefs::Batch batch;
        prefkeys::kTrueDay.Set(1);
        prefkeys::kDailyClaimDate.Set(decisionDate_);
    }
    PlayerPrefs::Save();
    if (!prepared || !file.commitDay(why))
        engine::Log::Error("controllDaily: the day file cannot be written (" + why + ")");
    hasFile = false;
    time_Day = now;
}

void controllDaily::Open(int d) {
    Mapmo = d;
    day_ = d;
    claimed_ = false;
    idSelectmap = d;
    selectmap();
}

void controllDaily::selectmap() {
    for (int i = 0; i < static_cast<int>(lookMap.size()); ++i) SetActive(lookMap[i], i < Mapmo);
    SetActive(taptap, false);
    SetActive(OBJ_Daily, true);
    SetCounterOrder(kOpenSortingOrder);
}

void controllDaily::contollSelect(int map) {
    if (!InWeek(map)) return;
    for (int i = 0; i < static_cast<int>(lookMap.size()); ++i) {
        if (i < map) {
            SetActive(At(obj_true, i), true);
            SetActive(At(obj_num, i), false);
        } else if (i == map) {
            SetActive(At(obj_true, i), false);
            if (engine::Button* b = At(buttonclick, i)) b->interactable = true;
            SetActive(At(objglow, i), true);
        }
    }
    // The week in small: a tick on the days already claimed, today marked.
    for (int i = 0; i < static_cast<int>(weekTicks.size()); ++i) SetActive(weekTicks[i], i < map);
    for (int i = 0; i < static_cast<int>(weekToday.size()); ++i) SetActive(weekToday[i], i == map);
    if (txtcoin) txtcoin->text = "X" + std::to_string(coinday[map]);
}

bool controllDaily::claimable() const {
    return InWeek(day_) && !claimed_ && prefkeys::kTrueDay.Get() != 1;
}

bool controllDaily::panelOpen() const {
    return OBJ_Daily && OBJ_Daily->activeInHierarchy();
}

void controllDaily::clickDaily(int /*a*/) {
    if (!claimable()) return;
    AfterClaim();
    const int amount = coinday[day_];
    const Scrpit_Coin::Flags flags = ClaimFlags();
    if (Scrpit_Coin* wallet = Scrpit_Coin::instance.get()) {
        // Owed from now on: the wallet pays it if the scene or the app goes before hhh.
        ticket_ = wallet->Owe(amount, flags);
        Invoke("hhh", kPlainClaimDelay);
    } else {
        Scrpit_Coin::Pay(amount, flags);
    }
}

void controllDaily::hhh() {
    Scrpit_Coin* wallet = Scrpit_Coin::instance.get();
    if (wallet && ticket_) wallet->Settle(ticket_);
    ticket_ = 0;
    if (sda) {
        sda->text = std::to_string(wallet ? wallet->coin : prefkeys::kCoinGame.Get());
        SetActive(sda->gameObject(), true);
    }
    SetCounterOrder(kRestSortingOrder);
    if (closeAfterPlainClaim >= 0) InvokeAfter(closeAfterPlainClaim, [this] { CloseIfOpen(); });
}

void controllDaily::clickDailyClaim() {
    if (!claimable()) return;
    engine::Ref<Component> life(this);
    const int day = day_;
    Pellux::Bridge::BridgeController::ShowRewardedAd([this, life, day] {
        // The plain claim may have been taken while the video played.
        if (!life || !claimable() || day != day_) return;
        AfterClaim();
        Scrpit_Coin::Pay(2 * coinday[day], ClaimFlags());
        if (objrun) objrun->show();
        ClosePanel();
    });
}

// The claim's date goes in the claim's batch, so the store alone knows the day was paid.
Scrpit_Coin::Flags controllDaily::ClaimFlags() const {
    return {{prefkeys::kTrueDay.name, 1}, {prefkeys::kDailyClaimDate.name, decisionDate_}};
}

void controllDaily::AfterClaim() {
    claimed_ = true;
    // Greyed, so the player sees there is nothing more to take today.
    for (engine::Button* b : claimButtons) {
        if (!b) continue;
        b->interactable = false;
        if (engine::Graphic::IsAlive(b->targetGraphic)) b->targetGraphic->color = kSpentTint;
        // A spent button no longer calls for a tap.
        if (auto* motion = b->GetComponent<UIAnimation>()) {
            // Switching the component off leaves its running pulse going.
            motion->StopAllCoroutines();
            motion->SetEnabled(false);
            b->transform()->localScale = engine::Vector3::one();
        }
    }
    if (engine::Button* b = At(buttonclick, day_)) b->interactable = false;
    SetActive(At(objglow, day_), false);
    SetActive(At(obj_true, day_), true);
    SetActive(At(weekTicks, day_), true);
}

void controllDaily::ClosePanel() {
    SetActive(OBJ_Daily, false);
    SetActive(taptap, true);
    if (!ticket_) SetCounterOrder(kRestSortingOrder);
}

// The player may have closed the panel and started playing meanwhile: the start overlay must not
// come back over the game.
void controllDaily::CloseIfOpen() {
    if (panelOpen()) ClosePanel();
}

void controllDaily::SetCounterOrder(int order) {
    if (!coixxx) return;
    if (auto* c = coixxx->GetComponent<engine::Canvas>()) c->sortingOrder = order;
}
