// The daily reward: a week of seven day cards in a snapping list, today's reward, the plain and
// the doubled (video) claim, and the coin fly of the doubled one. It opens itself over the board
// when a reward is due; closing it brings back the start-of-play overlay.
#include <string>

#include "engine/render/Effects.h"
#include "engine/ui/ScrollRect.h"
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/CODERUN.h"
#include "systems/progress/ObjectPoolMoveToPos.h"
#include "systems/progress/controllDaily.h"
#include "systems/ui/ScrollRectButtonController.h"
#include "systems/ui/ScrollRectChildScale.h"
#include "systems/ui/ScrollRectDrag.h"
#include "systems/ui/controll_Map.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct DailyPanelLayout {
    int sortingOrder = 60;  // over the other panels, under the coin counter while it is open
    Box popup{0, 10, 960, 1180};
    Box ribbon{0, 590, 860, 210};
    Box title{0, 604, 700, 100};
    TextStyle titleStyle{72, Color::white(), 5};
    Box close{420, 540, 120, 120};
    Box subtitle{0, 450, 820, 60};
    TextStyle subtitleStyle{40, palette::kAmber};
    // The list: cards 260 apart in a viewport that shows today and its neighbours whole (the
    // strip below shows the whole week).
    Box viewport{0, 236, 780, 380};
    float cardPitch = 260;
    Box card{0, 0, 220, 280};
    Box glow{0, 0, 500, 500};
    Box dayLabel{0, 108, 200, 56};
    TextStyle dayStyle{48, palette::kGold, 3};
    Box coin{0, 10, 96, 96};
    Box amount{0, -84, 200, 70};
    TextStyle amountStyle{56, Color::white(), 4};
    Box past{0, 0, 220, 280};
    Color pastDim = Color(0, 0, 0, 0.5f);
    Box tick{0, 10, 130, 130};
    // Items shrink to scaleTo from endScale quarter-widths away: the neighbours stay readable.
    float scaleTo = 0.6f;
    float startScale = 0.3f;
    float endScale = 2.2f;
    // The week in small: a tap centres that day; claimed days wear a tick, today a gold frame.
    float dotsY = -6;
    float dotPitch = 118;
    Box dot{0, 0, 104, 96};
    Box dotLabel{0, -2, 100, 56};
    TextStyle dotStyle{44, palette::kGold, 3};
    Box dotToday{0, 0, 118, 110};
    Box dotTick{28, -26, 56, 56};
    Vector3 ribbonFrom{0, 600, 0};  // the ribbon and title drop in from above
    float ribbonSpeed = 2700;
    // Today's reward and the claims.
    Box rewardCoin{-110, -120, 110, 110};
    Box reward{60, -120, 260, 130};
    TextStyle rewardStyle{100, palette::kGold, 6};
    Box video{0, -280, 480, 170};
    Box videoLabel{50, 8, 340, 100};
    TextStyle videoLabelStyle{52, Color::white(), 5};
    Box plain{0, -425, 300, 120};
    Box plainLabel{0, 4, 260, 90};
    TextStyle plainLabelStyle{48, Color::white(), 4};
    float balanceShownFor = 1.5f;  // seconds after a plain claim's coins land, then the panel closes
    int flyOrder = 25;             // the flying coins, over the counter they land on
    int flyCoins = 12;
    Box flyCoin{0, 0, 70, 70};
};
constexpr DailyPanelLayout kDaily{};

// One day of the week in the list.
void BuildDayCard(const MainSceneParts& scene, controllDaily* daily, Transform* content, int i) {
    GameObject* item = MakeRect("Day " + std::to_string(i + 1), content, (i - 3) * kDaily.cardPitch, 0,
                                kDaily.card.w, kDaily.card.h);
    Transform* root = &item->transform();
    Image* glow = Themed(scene, MakeSprite("Glow", root, kDaily.glow, "Glow", palette::kGold), "Glow");
    Animate(glow->gameObject(), motion::kPulse);
    glow->gameObject()->SetActive(false);
    Button* slot =
        Themed(scene, MakeButton("Slot", root, kDaily.card, "Day Slot", palette::kPopUp), "Day Slot");
    slot->interactable = false;  // only today's card claims
    slot->pressedScale = 0.97f;
    slot->Bind("clickDaily", 0, [daily] { daily->clickDaily(0); });
    Text* number = ThemedAccent(
        scene, MakeText("Number", root, kDaily.dayLabel, "DAY " + std::to_string(i + 1), kDaily.dayStyle));
    Themed(scene, MakeSprite("Coin", root, kDaily.coin, "Coin", palette::kGold), "Coin");
    ThemedInk(scene,
              MakeText("Amount", root, kDaily.amount, std::to_string(daily->coinday[i]), kDaily.amountStyle));
    Image* past = MakeImage("Past", root, kDaily.past, kDaily.pastDim);
    past->raycastTarget = false;
    past->gameObject()->SetActive(false);
    Image* tick =
        Themed(scene, MakeSprite("Tick", root, kDaily.tick, "Check Mark", palette::kGold), "Check Mark");
    tick->gameObject()->SetActive(false);
    daily->objglow.push_back(glow->gameObject());
    daily->buttonclick.push_back(slot);
    daily->obj_num.push_back(number->gameObject());
    daily->lookMap.push_back(past->gameObject());
    daily->obj_true.push_back(tick->gameObject());
}

// The particle coin fly of the doubled claim: a burst where the reward shows, its particles
// turned into coins that fly to the counter. It lives outside the panel, which closes as the
// coins start.
CODERUN* BuildCoinFly(const MainSceneParts& scene) {
    GameObject* layer = MakeRect("Daily Coin Fly", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    auto* canvas = layer->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kDaily.flyOrder;
    GameObject* burst = GameObject::Create("Daily Burst");
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->burstCount = kDaily.flyCoins;
    ps->lifetime = 2;
    ps->startSpeed = 1.6f;
    ps->startSize = 0.5f;
    ps->startColor = palette::kGold;
    ps->texture = Sprite0("Coin");
    ps->sortingOrder = kDaily.flyOrder;
    burst->SetActive(false);
    Transform* holder = &MakeRect("Coins", &layer->transform(), 0, 0, 0, 0)->transform();
    for (int i = 0; i < kDaily.flyCoins; ++i) {
        Image* coin = MakeSprite("Coin", holder, kDaily.flyCoin, "Coin", palette::kGold);
        coin->gameObject()->AddComponent<ObjectPoolMoveToPos>();
        coin->gameObject()->SetActive(false);
    }
    auto* fly = MakeRect("objrun", &layer->transform(), kDaily.reward)->AddComponent<CODERUN>();
    fly->gdgdg = scene.game->objall[0];
    fly->gdgdg1 = burst;
    fly->gdgdg2 = holder;
    return fly;
}
}  // namespace

void BuildDailyCalendar(MainSceneParts& scene) {
    // On an object that starts active: it decides as the scene is created.
    scene.daily = MakeRect("controllDaily", scene.canvas, 0, 0, 0, 0)->AddComponent<controllDaily>();
}

void BuildDailyPanel(const MainSceneParts& scene) {
    GameObject* panel = MakeRect("OBJ_Daily", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    auto* layer = panel->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kDaily.sortingOrder;
    Transform* root = &panel->transform();
    MakeImage("Dim", root, 0, 0, kCanvasWidth, kCanvasHeight, palette::kDim);
    // It opens once per scene at most, so it may pop in by scale: the pop-up and everything on it
    // together.
    GameObject* card = MakeRect("Card", root, 0, 0, kCanvasWidth, kCanvasHeight);
    Animate(card, motion::kPopIn);
    root = &card->transform();
    Themed(scene, MakeSprite("Pop Up", root, kDaily.popup, "Pop Up", palette::kPopUp), "Pop Up");
    SlideIn(Themed(scene, MakeSprite("Ribbon", root, kDaily.ribbon, "Ribbon", palette::kAmber), "Ribbon")
                ->gameObject(),
            kDaily.ribbonFrom, kDaily.ribbonSpeed);
    SlideIn(MakeText("Title", root, kDaily.title, "DAILY REWARD", kDaily.titleStyle)->gameObject(),
            kDaily.ribbonFrom, kDaily.ribbonSpeed);
    ThemedAccent(scene, MakeText("Subtitle", root, kDaily.subtitle, "Come back every day for more coins!",
                                 kDaily.subtitleStyle));
    Button* close =
        Themed(scene, MakeButton("Close", root, kDaily.close, "X Button", palette::kRed), "X Button");

    // The calendar wakes after everything below is wired.
    controllDaily* daily = scene.daily;
    daily->OBJ_Daily = panel;
    daily->taptap = scene.game->objTaptap;
    if (GameObject* icon = scene.game->objall[0]; icon && icon->transform().parent())
        daily->coixxx = icon->transform().parent()->gameObject();

    GameObject* view = MakeRect("Week", root, kDaily.viewport);
    Image* catcher = view->AddComponent<Image>();  // takes drags between the cards
    catcher->color = Color::clear();
    view->AddComponent<RectMask2D>();
    GameObject* content = MakeRect("Days", &view->transform(), 0, 0, kDaily.cardPitch * controllDaily::kDays,
                                   kDaily.viewport.h);
    for (int i = 0; i < controllDaily::kDays; ++i) BuildDayCard(scene, daily, &content->transform(), i);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = &content->transform();
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;  // the snap keeps it on a card
    view->AddComponent<ScrollRectDrag>();
    auto* snap = view->AddComponent<ScrollRectButtonController>();
    snap->scrollRect = scroll;
    snap->onMidChild = [](int day) {
        if (controllDaily* calendar = controllDaily::instance.get();
            calendar && day >= 0 && day < controllDaily::kDays)
            calendar->idSelectmap = day;
    };
    auto* scale = view->AddComponent<ScrollRectChildScale>();
    scale->scaleTo = kDaily.scaleTo;
    scale->startScale = kDaily.startScale;
    scale->endScale = kDaily.endScale;

    // On a row of its own: a second map choice would take only its own object with it.
    Transform* dots = &MakeRect("Week Dots", root, 0, 0, 0, 0)->transform();
    auto* map = dots->gameObject()->AddComponent<controll_Map>();
    map->Mapmo = controllDaily::kDays - 1;  // every day of the week can be looked at
    map->onPicked = [snap](int d) { snap->setMidChild(d, snap->dragMaximumTime); };
    for (int i = 0; i < controllDaily::kDays; ++i) {
        Box at = kDaily.dot;
        at.x = (i - 3) * kDaily.dotPitch;
        at.y = kDaily.dotsY;
        // Before the slot, so it draws under it: a gold ring round today's slot.
        Image* today = MakeImage("Today " + std::to_string(i + 1), dots,
                                 {at.x, at.y, kDaily.dotToday.w, kDaily.dotToday.h}, palette::kGold);
        today->raycastTarget = false;
        today->gameObject()->SetActive(false);
        Button* dot =
            Themed(scene, MakeButton("Dot " + std::to_string(i + 1), dots, at, "Day Slot", palette::kPopUp),
                   "Day Slot");
        ThemedAccent(scene, MakeText("Number", dot->transform(), kDaily.dotLabel, std::to_string(i + 1),
                                     kDaily.dotStyle));
        Image* tick =
            Themed(scene, MakeSprite("Tick", dot->transform(), kDaily.dotTick, "Check Mark", palette::kGold),
                   "Check Mark");
        tick->gameObject()->SetActive(false);
        daily->weekToday.push_back(today->gameObject());
        daily->weekTicks.push_back(tick->gameObject());
        dot->Bind("contollSelect", i, [map, i] { map->contollSelect(i); });
    }

    Themed(scene, MakeSprite("Reward Coin", root, kDaily.rewardCoin, "Coin", palette::kGold), "Coin");
    daily->txtcoin = ThemedTitle(scene, MakeText("txtcoin", root, kDaily.reward, "", kDaily.rewardStyle));
    daily->txtcoin->alignment = TextAnchor::MiddleLeft;
    Button* video =
        Themed(scene, MakeButton("Claim x2", root, kDaily.video, "01Green Video ButtonBIG", palette::kAmber),
               "01Green Video ButtonBIG");
    Animate(video->gameObject(), motion::kPulse);
    Text* videoLabel = Themed(
        scene, MakeText("Label", video->transform(), kDaily.videoLabel, "CLAIM X2", kDaily.videoLabelStyle),
        ThemeColour::kGreenButtonLabel);
    video->Bind("clickDailyClaim", [daily] { daily->clickDailyClaim(); });
    Button* plain = Themed(scene, MakeButton("Claim", root, kDaily.plain, "Yellow Button", palette::kGold),
                           "Yellow Button");
    Text* plainLabel = Themed(
        scene, MakeText("Label", plain->transform(), kDaily.plainLabel, "CLAIM", kDaily.plainLabelStyle),
        ThemeColour::kYellowButtonLabel);
    plain->Bind("clickDaily", 0, [daily] { daily->clickDaily(0); });
    daily->claimButtons = {video, plain};
    scene.game->DailyUI[0] = FaceOf(video);
    scene.game->DailyUI[1] = FaceOf(plain);
    scene.game->numTxtDaily = {videoLabel, plainLabel};
    // No balance label of its own: the coin counter, over the panel while it is open, counts up.
    daily->objrun = BuildCoinFly(scene);
    close->Bind("ClosePanel", [daily] { daily->ClosePanel(); });
    // The new balance shows for a moment after a plain claim, then the board is the player's.
    daily->closeAfterPlainClaim = kDaily.balanceShownFor;
    panel->SetActive(false);
}

}  // namespace pellux::scenes
