// The milestone panel: the value just reached, its coin reward, a plain claim and a claim doubled
// by a rewarded video.
#include "engine/render/Effects.h"
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
// Boxes nest, so a position adds up through its parents: video sits at y 80 in buttons, which sits
// at -290, and so lands at -210 on the canvas. rewardCoin and rewardValue are measured from
// reward, and the button labels and coins from their own button.
struct MilestonePanelLayout {
    Box panel{0, -20, 900, 1000};
    Box ribbon{0, 470, 860, 210};
    Box title{0, 484, 700, 100};
    TextStyle titleStyle{72, Color::white(), 5};
    Box close{372, 400, 120, 120};
    // glow, rays and value share the centre (0, 230), so the light stays behind the number; move
    // all three together.
    Box glow{0, 230, 620, 620};
    Box rays{0, 230, 820, 820};
    Box value{0, 230, 760, 200};
    TextStyle valueStyle{150, palette::kGold, 8};
    Box rewardLabel{0, 60, 600, 60};
    TextStyle rewardLabelStyle{44, palette::kAmber};
    Box reward{0, -30, 420, 110};  // objchidPup[0]: the coin and the plain amount
    Box rewardCoin{-70, 0, 100, 100};
    Box rewardValue{50, 0, 200, 110};
    TextStyle rewardValueStyle{86, Color::white(), 3};
    Box buttons{0, -290, 900, 380};  // objchidPup[4]
    Box video{0, 80, 480, 170};
    Box videoLabel{20, 10, 170, 120};
    Box videoCoin{150, 10, 70, 70};
    TextStyle videoStyle{64, Color::white(), 5};
    // In the buttons' space the video button spans y -5 to 165 and this one -195 to -25, which
    // leaves a gap of 20. Making either taller eats into it.
    Box plain{0, -110, 480, 170};
    // From left to right the word spans x -180 to 40, the amount 35 to 145 and the coin 143 to
    // 207, inside a button that reaches 240 on either side.
    Box plainWord{-70, 10, 220, 120};
    Box plainLabel{90, 10, 110, 120};
    Box plainCoin{175, 10, 64, 64};
    TextStyle plainStyle{58, palette::kDark};
    Box burst{0, -30, 500, 500};  // objcoineff[0]
    Color glowColor = Color(1, 0.93f, 0.42f, 0.55f);
    Color raysColor = Color(1, 0.75f, 0.3f, 0.35f);
};
constexpr MilestonePanelLayout kPuup{};

}  // namespace

// Builds the panel hidden and hands its parts to the controller by slot number, so the indexes
// matter more than the build order. It has to run before BuildKeyboard, which reads puupobj.
void BuildMilestonePanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    GameObject* panel = MakeRect("puupobj", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    MakeImage("Dim", &panel->transform(), {0, 0, kCanvasWidth, kCanvasHeight}, palette::kDim);
    // A layer of its own beside the dim, so the pop-in scales the content while the dim keeps
    // covering the whole canvas.
    GameObject* content = MakeRect("objPup", &panel->transform(), 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &content->transform();
    Animate(content, motion::kPopIn);

    // Slot 1 is filled before slot 0 because the pop-up must be made first for the ribbon to draw
    // over it.
    game->PuupUI[1] =
        Themed(scene, MakeSprite("Pop up", root, kPuup.panel, "Pop up", palette::kPopUp), "Pop up");
    game->PuupUI[0] =
        Themed(scene, MakeSprite("Ribbon", root, kPuup.ribbon, "Ribbon", palette::kAmber), "Ribbon");
    MakeText("Title", root, kPuup.title, "MILESTONE!", kPuup.titleStyle);

    // Celebrations behind the value: a warm glow up to 4096, a wider burst of rays from 8192.
    Image* glow = MakeSprite("effpuup 0", root, kPuup.glow, "Glow", kPuup.glowColor);
    glow->color = kPuup.glowColor;
    Animate(glow->gameObject(), motion::kPulse);
    // The same sprite as the glow; the larger box (820 against 620) and the more orange, fainter
    // tint set it apart.
    Image* rays = MakeSprite("effpuup 1", root, kPuup.rays, "Glow", kPuup.raysColor);
    rays->color = kPuup.raysColor;
    Animate(rays->gameObject(), motion::kPulse);
    // The sparks live on the rays' object, so they depend on it being active and do not come with
    // the plain glow.
    auto* sparks = rays->gameObject()->AddComponent<ParticleSystem>();
    sparks->burstCount = 40;
    sparks->lifetime = 1.4f;
    sparks->startSpeed = 3.5f;
    sparks->startSize = 0.14f;
    sparks->startColor = palette::kGold;
    sparks->playOnAwake = true;
    // Slot 0 is the glow and slot 1 the rays. Neither is switched off here, so choosing between
    // them is left to whoever uses the slots.
    game->effpuup = {glow->gameObject(), rays->gameObject()};
    // Made after both lights so that the number draws over them. The text is only a starting
    // value.
    game->numPuup = MakeText("numPuup", root, kPuup.value, "2048", kPuup.valueStyle);
    Animate(game->numPuup->gameObject(), motion::kStamp);
    game->numTxtPuup[0] = ThemedAccent(
        scene, MakeText("Reward", root, kPuup.rewardLabel, "YOUR REWARD", kPuup.rewardLabelStyle));

    // [0] the coin reward; [1] to [3] the parts of other kinds of reward, hidden for coins.
    GameObject* reward = MakeRect("objchidPup 0", root, kPuup.reward);
    // Kept in a local because objcoineff needs this same coin further down.
    Image* coin = MakeSprite("Coin", &reward->transform(), kPuup.rewardCoin, "Coin", palette::kGold);
    // In the panel's ink, so it reads on every theme's paper.
    game->effcoin = ThemedInk(
        scene, MakeText("effcoin", &reward->transform(), kPuup.rewardValue, "0", kPuup.rewardValueStyle));
    game->objchidPup[0] = reward;
    // Empty, inactive rects in the reward's place, so slots 1 to 3 hold real objects rather than
    // nothing.
    for (int i = 1; i <= 3; ++i) {
        GameObject* other = MakeRect("objchidPup " + std::to_string(i), root, kPuup.reward);
        other->SetActive(false);
        game->objchidPup[i] = other;
    }

    // [4] the two reward buttons: [5] the doubled amount on the video button, [7] the plain one.
    GameObject* buttons = MakeRect("objchidPup 4", root, kPuup.buttons);
    // The group sits on the parent of both buttons, so one change reaches the two together.
    buttons->AddComponent<CanvasGroup>();  // greyed once the reward is claimed
    Button* video = Themed(
        scene,
        MakeButton("Video", &buttons->transform(), kPuup.video, "01Green Video ButtonBIG", palette::kAmber),
        "01Green Video ButtonBIG");
    Text* doubled =
        Themed(scene, MakeText("Label", video->transform(), kPuup.videoLabel, "0", kPuup.videoStyle),
               ThemeColour::kGreenButtonLabel);
    MakeSprite("Coin", video->transform(), kPuup.videoCoin, "Coin", palette::kGold);
    // The slot holds the label's object, while numTxtButtPuup below holds the text of the same
    // label: one handle to show or hide it, the other to write the amount.
    game->objchidPup[5] = doubled->gameObject();
    Button* plain = Themed(
        scene,
        MakeButton("Claim", &buttons->transform(), kPuup.plain, "01Big Yellow ButtonBIG", palette::kAmber),
        "01Big Yellow ButtonBIG");
    MakeText("Word", plain->transform(), kPuup.plainWord, "CLAIM", kPuup.plainStyle);
    Text* single =
        Themed(scene, MakeText("Label", plain->transform(), kPuup.plainLabel, "0", kPuup.plainStyle),
               ThemeColour::kYellowButtonLabel);
    MakeSprite("Coin", plain->transform(), kPuup.plainCoin, "Coin", palette::kGold);
    game->objchidPup[7] = single->gameObject();
    game->objchidPup[4] = buttons;
    game->PuupUI[5] = FaceOf(video);
    game->PuupUI[6] = FaceOf(plain);
    // The doubled amount comes first and the plain one second, matching the order of slots 5 and
    // 7.
    game->numTxtButtPuup = {doubled, single};
    Animate(video->gameObject(), motion::kPulse);

    Button* close =
        Themed(scene, MakeButton("Close", root, kPuup.close, "X Button", palette::kRed), "X Button");
    game->PuupUI[2] = FaceOf(close);

    // Shown while a reward is paid; the coins rise from the reward's coin.
    Image* burst = MakeSprite("objcoineff 0", root, kPuup.burst, "Glow", kPuup.glowColor);
    burst->color = kPuup.glowColor;
    Animate(burst->gameObject(), motion::kGrow);
    burst->gameObject()->SetActive(false);
    // Slot 0 is the burst and slot 1 the coin inside objchidPup[0], not a copy, so hiding that
    // reward hides this coin as well.
    game->objcoineff = {burst->gameObject(), coin->gameObject()};

    // Both claims bind the same name and differ only by the number: 2 for the video, 3 for the
    // plain claim. BuildKeyboard looks for buttonPuup4 with 3 on Space or Enter and buttonPuup3 on
    // Escape, so a name or number changed here must change there too.
    video->Bind("buttonPuup4", 2, [game] { game->buttonPuup4(2); });
    plain->Bind("buttonPuup4", 3, [game] { game->buttonPuup4(3); });
    close->Bind("buttonPuup3", [game] { game->buttonPuup3(); });
    // Only the outer panel is switched off. The content stays active in itself, so activating
    // puupobj is enough to bring back the dim and the content together.
    panel->SetActive(false);
    game->puupobj = panel;
    game->objPup = content;
}

}  // namespace pellux::scenes
