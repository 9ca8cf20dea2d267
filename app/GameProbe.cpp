/*
 * Turns the running game into JSON that can be read back as text, and finds the input target over
 * a board column. GameState fills one ordered object from the controller, the saved preferences
 * and the daily and coin singletons, passing it by reference through helpers that each add their
 * own keys. Everything is looked up afresh on each call and nothing is kept between calls. The
 * controller may be absent, as before the play scene loads, so the code that reads it has a
 * fallback and the keys stay present.
 */
#include "app/GameProbe.h"

#include <nlohmann/json.hpp>

#include "app/ServicesProbe.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/progress/controllDaily.h"
#include "systems/ui/ScrollRectButtonController.h"

namespace pellux::app::probe {
namespace {

// A missing image and an image without a sprite both give an empty string, so callers pass
// pointers unchecked.
std::string FaceName(const engine::Image* img) {
    return img && img->sprite ? img->sprite->name() : std::string();
}

// The theme in use, which themes are owned, and the next block's face.
void AddThemeState(nlohmann::ordered_json& j, const controll_game* g) {
    nlohmann::ordered_json owned = nlohmann::ordered_json::array();
    // Ownership comes from the saved preferences, so the list is filled even when no controller
    // exists; its positions are the theme indexes.
    for (int i = 0; i < controll_game::kThemeCount; ++i) owned.push_back(prefkeys::kSaveThemeOK.IsOne(i));
    j["theme"] = {{"inUse", g ? g->UInum : controll_game::ThemeInUse()}, {"owned", owned}};
    j["nextFace"] = g ? FaceName(g->imageCenter) : std::string();
}

// An index past the end, an empty slot or an object without a Button all count as not
// interactable, so callers may pass fixed slots without checking the list's size.
bool Interactable(const std::vector<engine::GameObject*>& objects, size_t i) {
    if (i >= objects.size() || !objects[i]) return false;
    auto* button = objects[i]->GetComponent<engine::Button>();
    return button && button->interactable;
}

// The end panel's rewards and the help offer's price.
void AddRewardState(nlohmann::ordered_json& j, const controll_game* g) {
    if (!g) {
        j["endPanel"] = nullptr;
        j["help"] = nullptr;
        return;
    }
    j["endPanel"] = {{"score", g->txt_scoreend ? g->txt_scoreend->text : std::string()},
                     {"newBest", g->endNewBest},
                     {"column", g->endColumn},
                     {"gold", g->goldx},
                     {"claim", g->txt_Claim ? g->txt_Claim->text : std::string()},
                     {"video", Interactable(g->coinEndgameObj, 3)},
                     {"share", Interactable(g->coinEndgameObj, 2)}};
    const engine::Image* coins = g->HelpUI.size() > 1 ? g->HelpUI[1] : nullptr;
    const std::string face = FaceName(coins);
    // "/Grey Button" is 12 characters long. The length test must come first: on a shorter name,
    // size() - 12 would wrap round as an unsigned value and compare would throw. A 14-character
    // name is compared from position 2.
    j["help"] = {{"price", g->txtHelpCoin ? g->txtHelpCoin->text : std::string()},
                 {"grey", face.size() >= 12 && face.compare(face.size() - 12, 12, "/Grey Button") == 0}};
}

}  // namespace

// Null when there is no game, the column is out of range or its slot is empty. Autoplay asks again
// before queuing the pointer up, because a frame has run since the pointer down and the earlier
// pointer may no longer hold.
engine::PointerEvents* TapArea(int column) {
    controll_game* game = controll_game::instance.get();
    if (!game || column < 0 || column >= kColumns || !game->boxCLick[column]) return nullptr;
    return game->boxCLick[column]->gameObject()->GetComponent<engine::PointerEvents>();
}

namespace {
// The wallet, the boosters, the gold blocks and the milestone panel.
void EconomyState(const controll_game* g, nlohmann::ordered_json& j) {
    Scrpit_Coin* wallet = Scrpit_Coin::instance.get();
    j["coinLabel"] = wallet ? wallet->shownNumber() : 0;
    // Usable is what the button shows: its available face.
    const auto booster = [](int64_t price, const engine::Image* button, const engine::SpriteRef& available) {
        // Without a game the button is null, so usable is false, while the prices fall back to 50
        // and 200.
        return nlohmann::ordered_json{{"price", price},
                                      {"usable", button != nullptr && button->sprite == available}};
    };
    j["boosters"] = {{"switch", booster(g ? g->SwitchPrice() : 50, g ? g->buttonSwitch : nullptr,
                                        g ? g->spriSwitch[0] : nullptr)},
                     {"push", booster(g ? g->PushPrice() : 200, g ? g->buttonPush : nullptr,
                                      g ? g->spriPush[0] : nullptr)}};
    j["checkbutton"] = run_obj::checkbutton;
    // The panel must be open before puupOpen is used as an index. The label has to begin with a
    // number, since stoi throws otherwise. Doubling is done in 64 bits, so 1500000000 gives
    // 3000000000 instead of overflowing an int.
    if (g && g->MilestonePanelOpen())
        j["milestone"] = {{"value", std::stoi(g->numPuupString[g->puupOpen])},
                          {"plain", g->coineff},
                          {"doubled", int64_t{g->coineff} * 2},
                          {"paid", g->puupPaid}};
    else
        j["milestone"] = nullptr;
    const int hanging = g ? g->HangingGoldColumn() : -1;
    // Column 0 is a real answer, so no hanging gold is written as null rather than as a number.
    j["gold"] = {
        {"collected", g ? g->goldx : 0},
        {"drawing", g ? g->checkgold : false},
        {"hanging", hanging >= 0 ? nlohmann::ordered_json(hanging) : nlohmann::ordered_json(nullptr)}};
}

// The daily calendar's panel (null while closed) and the snapping list on it.
void AddDailyState(nlohmann::ordered_json& j) {
    using nlohmann::ordered_json;
    controllDaily* daily = controllDaily::instance.get();
    if (daily && daily->panelOpen()) {
        ordered_json ticked = ordered_json::array();
        // Records the indexes of the ticks that are switched on, not a flag for each day: ticks on
        // at 0 and 1 give [0, 1].
        for (int i = 0; i < static_cast<int>(daily->obj_true.size()); ++i)
            if (daily->obj_true[i] && daily->obj_true[i]->activeSelf()) ticked.push_back(i);
        j["daily"] = {{"day", daily->offeredDay()},
                      {"label", daily->txtcoin ? daily->txtcoin->text : ""},
                      {"claimable", daily->claimable()},
                      {"ticked", ticked}};
    } else {
        j["daily"] = nullptr;
    }
    auto* list = engine::World::FindObjectOfType<ScrollRectButtonController>();
    if (list && list->scrollRect && list->scrollRect->content) {
        ordered_json scales = ordered_json::array();
        // Scales follow the order of the content's children, one entry for each child.
        for (engine::Transform* item : list->scrollRect->content->children())
            scales.push_back(item->localScale.x);
        j["list"] = {{"centred", list->childID(list->getMidChild())}, {"scales", scales}};
    } else {
        j["list"] = nullptr;
    }
}
}  // namespace

// Keys come out in the order they are added here and in the helpers, because ordered_json keeps
// insertion order; moving a call reorders the output.
nlohmann::ordered_json GameState() {
    using nlohmann::ordered_json;
    ordered_json j;
    j["frame"] = engine::Time::frameCount;
    j["time"] = engine::Time::time;
    controll_game* g = controll_game::instance.get();
    j["score"] = g ? g->score : 0;
    j["best"] = prefkeys::kSaveHighScore.Get();
    j["coins"] = prefkeys::kCoinGame.Get();
    // The index is checked at both ends before use, and 0 stands for no next block. ShapeOf in the
    // autoplayer falls back to 2 in the same case.
    j["next"] = g && g->rd >= 0 && g->rd < static_cast<int>(g->listIntrd.size()) ? g->listIntrd[g->rd] : 0;
    j["rd"] = g ? g->rd : 0;
    j["AI_good"] = g ? g->AI_good : 0;
    j["maxID"] = g ? g->maxID : 0;
    j["okplay"] = g ? g->okplay : false;
    j["checkClick"] = g ? g->checkClick : false;
    j["checkEndGame"] = g ? g->checkEndGame : false;
    // These two flags are static, so they are read even without a controller.
    j["checkPause"] = controll_game::checkPause;
    j["okok"] = controll_game::okok;
    ordered_json hang = ordered_json::array(), blocks = ordered_json::array(),
                 carriers = ordered_json::array();
    ordered_json panels = ordered_json::object();
    if (g) {
        for (int h : g->hang) hang.push_back(h);
        for (auto& b : g->list_all) {
            // Empty entries are dropped, so a position in this array need not match the one in
            // list_all. The carriers below keep their positions instead, with 0 for an empty slot.
            if (!b) continue;
            blocks.push_back({{"id", b->id},
                              {"cot", b->cot},
                              {"hang", b->hang},
                              {"checkok", b->checkok},
                              {"gold", b->gold},
                              {"face", FaceName(b->faceImage)}});
        }
        for (run_obj* c : g->objpanenUp) carriers.push_back(c ? c->transform()->localPosition.y : 0.f);
        // A panel that is switched on under an inactive parent reports false, as does a null one.
        for (auto& [name, obj] : g->Panels()) panels[name] = obj != nullptr && obj->activeInHierarchy();
    }
    j["hang"] = hang;
    j["blocks"] = blocks;
    j["carriers"] = carriers;
    j["compliment"] = g ? g->compliment : -1;
    j["panels"] = panels;
    AddThemeState(j, g);
    EconomyState(g, j);
    j["services"] = ServicesState();
    AddRewardState(j, g);
    AddDailyState(j);
    return j;
}

// Names need not be unique. The first match is held and gives way only if it is inactive and a
// later one is active: inactive A, active B, active C yields B. With none active the first match
// stands, and with no match the result is JSON null.
nlohmann::ordered_json ObjectState(const std::string& name) {
    engine::GameObject* found = nullptr;
    for (auto& o : engine::World::Get().objects()) {
        // Objects already being destroyed are passed over, so a dying namesake can't hide its
        // replacement.
        if (o->name != name || o->isDestroying()) continue;
        if (!found || (o->activeInHierarchy() && !found->activeInHierarchy())) found = o.get();
    }
    if (!found) return nullptr;
    const engine::Transform& t = found->transform();
    const engine::Vector3 p = t.position();
    nlohmann::ordered_json j;
    j["name"] = name;
    j["active"] = found->activeInHierarchy();
    j["position"] = {p.x, p.y, p.z};
    j["scale"] = {t.localScale.x, t.localScale.y, t.localScale.z};
    j["rotation"] = t.rotationZ();
    // An Image takes precedence over a Text on the same object. The alpha is that component's own
    // colour, and null tells an object with neither from one that is fully transparent.
    if (auto* img = found->GetComponent<engine::Image>())
        j["alpha"] = img->color.a;
    else if (auto* txt = found->GetComponent<engine::Text>())
        j["alpha"] = txt->color.a;
    else
        j["alpha"] = nullptr;
    return j;
}

}  // namespace pellux::app::probe
