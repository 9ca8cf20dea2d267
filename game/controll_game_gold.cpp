// Gold blocks: the weighted draw, hanging under a column, collection and its coin, re-hanging.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/board/Rules.h"
#include "game/button_flow.h"
#include "game/controlStar.h"
#include "game/controll_game.h"
#include "game/point_boxgold.h"
#include "systems/progress/GameInProgress.h"

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kHangBelow = -172;

// Destroy leaves an object among its parent's children until the end of the frame, so finding a
// child is not proof that it stays. Null is accepted and counts as gone.
bool Survives(const engine::Transform* t) {
    return t && t->gameObject() && !t->gameObject()->isDestroying();
}

// Links both ways: the slot's checkStar is what RemoveSlot and HangingGoldColumn look for, and
// objcontrol points the gold block back at its slot. It does not reparent, so the caller must also
// put the gold block under the same slot.
void HangUnder(GameObject* gold, GameObject* slot) {
    if (auto* star = slot->GetComponent<controlStar>()) star->checkStar = true;
    if (auto* point = gold->GetComponent<point_boxgold>()) point->objcontrol = slot;
}
}  // namespace

void controll_game::addGold() {
    if (checkgold || checkEndGame) return;
    // A column set in goldColumn skips the weights, but not the checks above: one gold block at a
    // time, and none after the end.
    if (goldColumn >= 0) {
        checkgold = true;
        addtest();
        return;
    }
    const std::vector<int> weights = pellux::board::GoldWeights(maxID);
    if (weights.empty()) return;
    // Only index 0 of the weights is a win. checkgold is set before addtest because addtest clears
    // it again when it finds no place.
    if (randomNumber(weights, 100) != 0) return;
    checkgold = true;
    addtest();
}

void controll_game::addtest() {
    // A goldColumn above 4, say 7, still forces the draw but falls back to a random column from 0
    // to 4. The reset below makes the setting good for one attempt, even if that column turns out
    // empty.
    int c = goldColumn >= 0 && goldColumn <= 4 ? goldColumn : engine::Random::Range(0, 5);
    goldColumn = -1;
    engine::Transform* container = slotContainers[c];
    // The bottom slot that is still there at the end of the frame.
    engine::Transform* slot = nullptr;
    // Walks from the last child, the bottom slot, upwards. A missing container starts at -1, so
    // the loop is skipped and slot stays null.
    for (int i = container ? container->childCount() - 1 : -1; i >= 0 && !slot; --i)
        if (Survives(container->GetChild(i))) slot = container->GetChild(i);
    if (!slot || !goldTemplate) {
        // An empty column has nothing to hang from; the next draw may pick another.
        checkgold = false;
        return;
    }
    GameObject* gold = engine::Instantiate(*goldTemplate, slot);
    gold->transform().localPosition = Vector3(0, kHangBelow, 0);
    gold->transform().localScale = Vector3::one();
    HangUnder(gold, slot->gameObject());
}

// The count is raised and stored at once, before the drop and the coin. Clearing checkgold here
// lets the next draw place another gold block while this one is still falling.
void controll_game::dellgoldBox(engine::Transform* posCenterGold) {
    if (!posCenterGold) return;
    GameObject* gold = posCenterGold->gameObject();
    goldx = ClampCount(goldx + 1);
    GameInProgress::StoreGold(goldx);
    checkgold = false;
    // One rebuilt from a saved board is a row of its column: it leaves the board and the column
    // closes up.
    if (auto* block = gold->GetComponent<button_flow>()) {
        auto it = std::find_if(list_all.begin(), list_all.end(),
                               [block](const engine::Ref<button_flow>& r) { return r.get() == block; });
        if (it != list_all.end()) {
            list_all.erase(it);
            const int c = block->cot;
            if (GameObject* slot = block->objFlow.get()) {
                block->objFlow = nullptr;
                // Detached before its slot goes: RemoveSlot would otherwise treat a gold block
                // under that slot as one to re-hang, and destroying the slot would take its
                // children along.
                posCenterGold->SetParent(nullptr, true);
                RemoveSlot(slot, c);
            }
            lstCol = {c};
            CloseUpColumns();
        }
    }
    posCenterGold->SetParent(parenStar, true);
    if (auto* body = gold->GetComponent<engine::Rigidbody2D>()) {
        body->bodyType = engine::Rigidbody2D::BodyType::Dynamic;
        body->mass = 1;
        body->gravityScale = 2;
        body->AddForce({0, 800});
    }
    if (auto* point = gold->GetComponent<point_boxgold>()) point->objcontrol = nullptr;
    StartCoroutine(asdasd(0, posCenterGold));
}

// The Ref covers the wait: if the gold block is destroyed meanwhile, get() gives null and no coin
// is paid, though goldx already counts it.
engine::IEnumerator controll_game::asdasd(float time, engine::Ref<engine::Transform> sdas) {
    co_await engine::WaitForSeconds(time);
    if (engine::Transform* gold = sdas.get()) showCoinGold(1, gold);
}

void controll_game::showCoinGold(int a, engine::Transform* pos) {
    // The position is copied first because the coin flight starts where the gold block was, after
    // that object has been given up.
    const Vector3 at = pos->position();
    engine::Destroy(pos->gameObject());
    FlyCoins(at, 1, {0, 0}, {0, 0}, true);
    StartCoroutine(addeffct1111CoinShop(1, a));
}

void controll_game::RemoveSlot(GameObject* slot, int column) {
    if (!slot) return;
    auto* star = slot->GetComponent<controlStar>();
    engine::Transform* gold = nullptr;
    if (star && star->checkStar) {
        star->checkStar = false;
        engine::Transform* child =
            slot->transform().childCount() > 0 ? slot->transform().GetChild(0) : nullptr;
        // checkStar alone does not decide it: the slot's first child must also carry
        // point_boxgold, or nothing is handed over.
        if (child && child->gameObject()->GetComponent<point_boxgold>()) gold = child;
    }
    if (gold) gold->SetParent(nullptr, true);
    // Marked gone first, so the hand-over cannot pick this slot again.
    engine::Destroy(slot);
    if (gold) resetStar(gold->gameObject(), column);
}

void controll_game::resetStar(GameObject* starx, int cotstar) {
    if (!starx) return;
    engine::Transform* container = cotstar >= 0 && cotstar <= 4 ? slotContainers[cotstar] : nullptr;
    // A removed slot stays among the children until the end of the frame; only one that survives
    // it will do.
    engine::Transform* target = nullptr;
    // The last but one child is tried first. With slots s0, s1, s2 and s2 being removed, that is
    // s1; if s1 is going too, the search from the end passes s2 and s1 and takes s0. A column with
    // a single child gives no target.
    if (container && container->childCount() >= 2) {
        engine::Transform* second = container->GetChild(container->childCount() - 2);
        if (Survives(second)) {
            target = second;
        } else {
            for (int i = container->childCount() - 1; i >= 0 && !target; --i)
                if (Survives(container->GetChild(i))) target = container->GetChild(i);
        }
    }
    if (!target) {
        // Nowhere to hang: it leaves unpaid, and the draws may place another.
        engine::Destroy(starx);
        checkgold = false;
        return;
    }
    // Keeps the world position, so the gold block does not jump when its parent changes; unlike
    // addtest, no local offset is set here.
    starx->transform().SetParent(target, true);
    HangUnder(starx, target->gameObject());
    StartCoroutine(addeffct1111CoinShop(engine::Ref<GameObject>(starx)));
}

void controll_game::dellgold(button_flow*) {}

int controll_game::HangingGoldColumn() const {
    for (int c = 0; c < 5; ++c) {
        engine::Transform* container = slotContainers[c];
        if (!container) continue;
        for (engine::Transform* slot : container->children()) {
            auto* star = slot->gameObject()->GetComponent<controlStar>();
            if (star && star->checkStar && Survives(slot)) return c;
        }
    }
    return -1;
}
