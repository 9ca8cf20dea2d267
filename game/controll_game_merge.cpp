// Merge resolution: check batches, examinations, merges, score, compliments, closing up columns.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Effects.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/CameraShake.h"
#include "game/ImpactBurst.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "systems/progress/controll_sound.h"
#include "systems/ui/PoolsControll.h"
#include "systems/ui/Scrpit_Text.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
// A block whose Destroy has been called counts as gone at once, although its object lives to the
// end of the frame: nothing may examine or absorb it any more.
bool Alive(const button_flow* b) {
    return b && b->gameObject() && !b->gameObject()->isDestroying();
}

bool Contains(const controll_game::CheckList& list, const button_flow* b) {
    return std::any_of(list.begin(), list.end(), [b](const Ref<button_flow>& r) { return r.get() == b; });
}

// Dead entries go along with b, so a null b, left by a block that vanished during a wait, still
// prunes the list.
void Remove(controll_game::CheckList& list, const button_flow* b) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [b](const Ref<button_flow>& r) { return r.get() == b || !Alive(r.get()); }),
               list.end());
}

void PruneDead(controll_game::CheckList& list) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Ref<button_flow>& r) { return !Alive(r.get()); }),
        list.end());
}

// The value after absorbing n blocks. Beyond 2^30 the board keeps 2^30 rather than overflow.
int Doubled(int value, size_t n) {
    // Each absorbed block doubles once: 8 with n = 2 gives 32. The 64-bit copy lets the last
    // doubling finish before the cap is applied, and the loop stops at 2^30 however large n is.
    int64_t v = value;
    for (size_t i = 0; i < n && v < (int64_t{1} << 30); ++i) v *= 2;
    return static_cast<int>(std::min<int64_t>(v, int64_t{1} << 30));
}
}  // namespace

// ---- batches -----------------------------------------------------------------------------------

void controll_game::AddCheckList(button_flow* model, bool isIncrease) {
    if (isIncrease) {
        // Batches are appended under keys 0, 1, 2 and so on, so the map's size is the next key.
        // CheckKingDone walks them in that order through indexDiction.
        int key = static_cast<int>(lstAllWaitCheck.size());
        lstAllWaitCheck.insert_or_assign(key,
                                         std::make_shared<CheckList>(CheckList{Ref<button_flow>(model)}));
        return;
    }
    // Without isIncrease the block joins the batch being worked on, which is created if it has no
    // list yet. A block already in it is not added twice.
    auto it = lstAllWaitCheck.find(indexDiction);
    if (it == lstAllWaitCheck.end() || !it->second) {
        lstAllWaitCheck.insert_or_assign(indexDiction,
                                         std::make_shared<CheckList>(CheckList{Ref<button_flow>(model)}));
        return;
    }
    if (!Contains(*it->second, model)) it->second->emplace_back(model);
}

void controll_game::OnBoxMoveDone() {
    // Dead blocks go first: the loop dereferences each entry, and a block that is gone must not
    // hold up the batch by still counting as moving.
    PruneDead(*lstWaitCheck);
    for (const auto& ref : *lstWaitCheck)
        if (ref->isMoving) return;
    // Reached only when no block of the batch is moving any more; the batch is then examined from
    // its first block.
    currentIndex = 0;
    BeginChecking();
}

// Examines the block at currentIndex. If pruning has left the index past the end, the batch is
// reported through its first block; if nothing is left, a null tells CheckKingDone to drop all the
// batches.
void controll_game::BeginChecking() {
    // The local copy keeps this list alive, because CheckKingDone can point lstWaitCheck at
    // another batch while the call is still running.
    CheckListPtr batch = lstWaitCheck;
    PruneDead(*batch);
    if (currentIndex < static_cast<int>(batch->size()))
        checkadd((*batch)[currentIndex].get());
    else if (batch->empty())
        CheckKingDone(nullptr);
    else
        CheckKingDone((*batch)[0].get());
}

void controll_game::checkadd(button_flow* model) {
    // Gold blocks never start an examination.
    if (!Alive(model) || model->gold) return;
    if (!isChecking) StartCoroutine(RunningCheckEat(model));
    StartCoroutine(thaydoix(0));
}

void controll_game::Resolved() {
    // The board is written each time a shot settles, so it always matches the stored score. Late
    // arrivals after that find checkClick clear and write nothing more.
    const bool settling = checkClick;
    checkClick = false;
    if (settling) saveBox();
}

// Decides what follows an examination that found nothing to absorb: the next block of the batch,
// the next batch, or the end of the chain. It and BeginChecking call each other until an
// examination starts or the batches run out. Every path except the null one also calls addGold.
void controll_game::CheckKingDone(button_flow* model) {
    auto nextBatch = [this] {
        // With two batches, index 0 is below 1, so batch 1 comes next; at index 1 the test fails,
        // and the lists are emptied for the next chain.
        if (indexDiction < static_cast<int>(lstAllWaitCheck.size()) - 1) {
            ++indexDiction;
            CheckListPtr& next = lstAllWaitCheck[indexDiction];
            // The map lookup creates a null entry for an absent key, and lstWaitCheck is
            // dereferenced without a test, so it needs a real list.
            if (!next) next = std::make_shared<CheckList>();
            // The list is shared with the map entry, not copied: a block that AddCheckList puts
            // under indexDiction shows up in lstWaitCheck too.
            lstWaitCheck = next;
            currentIndex = 0;
            BeginChecking();
        } else {
            lstWaitCheck->clear();
            lstAllWaitCheck.clear();
            indexDiction = 0;
            Resolved();
        }
        addGold();
    };
    if (!model) {
        lstWaitCheck->clear();
        lstAllWaitCheck.clear();
        indexDiction = 0;
        Resolved();
        return;
    }
    CheckListPtr batch = lstWaitCheck;
    // A block outside the current batch settles the shot but leaves the batches and the index as
    // they are.
    if (!Contains(*batch, model)) {
        Resolved();
        addGold();
        return;
    }
    if (batch->size() == 1) {
        batch->clear();
        nextBatch();
        return;
    }
    if (currentIndex < static_cast<int>(batch->size()) - 1) {
        ++currentIndex;
        BeginChecking();
        addGold();
        return;
    }
    nextBatch();
}

// ---- one examination ---------------------------------------------------------------------------

namespace {
struct Counting {
    controll_game& game;
    // Ends every examination: counts it and judges the shot's compliment at the third.
    void operator()() const {
        game.intdem += 1;
        if (game.intdem < 3 || game.checkperfect) return;
        game.checkperfect = true;
        // slcompliment counts absorbed blocks, not merges: 2 show child 0, 3 show child 1, 4 or
        // more show child 2. With fewer nothing is shown, and as checkperfect is already set,
        // later examinations do not judge again.
        int k = game.slcompliment >= 4 ? 2 : game.slcompliment == 3 ? 1 : game.slcompliment == 2 ? 0 : -1;
        if (k < 0 || !game.txtcompliment) return;
        if (engine::Transform* child = game.txtcompliment->transform().GetChild(k))
            child->gameObject()->SetActive(true);
        game.txtcompliment->SetActive(true);
        game.compliment = k;
        game.showCoin(k + 1);
        game.StartCoroutine(game.hindeTXT(0.8f, k));
    }
};
}  // namespace

engine::IEnumerator controll_game::RunningCheckEat(button_flow* model) {
    // Every examination ends here, whichever way it went. Once the game has ended it only counts,
    // leaving the merge flag as the end left it.
    if (!checkEndGame) {
        co_await ExamineMerge(model);
        okok = false;
    }
    Counting{*this}();
}

// A merge runs in steps split by two waits: pick the blocks and set them moving, take the absorbed
// ones off the board, then raise the value and queue the grown block. With no equal neighbour it
// returns before the first wait.
engine::IEnumerator controll_game::ExamineMerge(button_flow* modelPtr) {
    // Blocks can be destroyed during the waits, so they are held as Refs, and m is fetched again
    // after each wait before it is used.
    Ref<button_flow> model = modelPtr;
    button_flow* m = model.get();
    const int value = m->id, col = m->cot, row = m->hang;
    Ref<button_flow> above;
    CheckList absorbed;
    for (const auto& ref : list_all) {
        button_flow* b = ref.get();
        if (!Alive(b) || b == m || b->gold || b->id != value) continue;
        // For a block in column 2, row 3, the candidates are row 2 of the same column and row 3 of
        // columns 1 and 3. The block below, in row 4, is not absorbed; it has to be examined
        // itself.
        bool up = b->cot == col && b->hang == row - 1;
        bool side = b->hang == row && std::abs(b->cot - col) == 1;
        if (up && !above) above = b;
        if (up || side) absorbed.emplace_back(b);
    }

    button_flow* first = lstWaitCheck->empty() ? nullptr : lstWaitCheck->front().get();
    if (!absorbed.empty() && first && Contains(absorbed, first)) {
        // The first block of a batch absorbs rather than being absorbed.
        checkadd(first);
        co_return;
    }
    if (absorbed.empty()) {
        // Cleared before CheckKingDone, because checkadd starts the next block's examination only
        // while this flag is down.
        isChecking = false;
        CheckKingDone(m);
        co_return;
    }

    lstCol.clear();
    // From here until the merge ends, checkadd starts no further examination.
    isChecking = true;
    okok = true;
    // The columns are taken now: a block that is gone by step 1 no longer tells its column, yet
    // that column still has to close up.
    std::vector<int> absorbedCols;
    for (const auto& ref : absorbed) absorbedCols.push_back(ref->cot);
    Ref<GameObject> heldSlot;
    Ref<engine::Transform> effectTarget;
    // With only the block above to absorb, the examined block moves up: it gives up its own slot
    // and takes over the upper one. In all other cases it stays, and the absorbed blocks head for
    // its slot.
    if (absorbed.size() == 1 && above && absorbed[0] == above) {
        m->DestroyObFollow();
        m->objFlow = above->objFlow;
        m->isMoving = true;
        m->destroyable = false;
        m->checkok = false;
        above->runAnim();
        effectTarget = above->transform();
    } else {
        // The loop below overwrites objFlow, so the upper block's slot is remembered here and
        // removed after the wait. Side blocks give up their slots at once.
        if (above) heldSlot = above->objFlow;
        for (const auto& ref : absorbed) {
            button_flow* b = ref.get();
            if (b != above.get()) b->DestroyObFollow();
            b->objFlow = m->objFlow;
            b->isMoving = true;
            b->destroyable = true;
            b->checkok = false;
        }
        m->runAnim2();
        effectTarget = m->transform();
    }
    // The effect is due after 0.1 s, inside the 0.15 s wait, while the absorbed block it may be
    // aimed at has not yet been destroyed below.
    StartCoroutine(IEvc(0.1f, effectTarget.get()));
    co_await engine::WaitForSeconds(0.15);

    m = model.get();
    if (heldSlot && absorbed.size() > 1) RemoveSlot(heldSlot.get(), col);
    // The survivor's column comes first and each other column is added once: absorbing from
    // columns 1, 3 and 2 into column 2 gives 2, 1, 3.
    lstCol.push_back(col);
    for (size_t i = 0; i < absorbed.size(); ++i) {
        button_flow* b = absorbed[i].get();
        // Both lists let go of the block before it is destroyed, so no later scan meets it. If it
        // vanished during the wait, b is null and the call just sweeps dead entries.
        Remove(list_all, b);
        Remove(*lstWaitCheck, b);
        if (std::find(lstCol.begin(), lstCol.end(), absorbedCols[i]) == lstCol.end())
            lstCol.push_back(absorbedCols[i]);
        if (Alive(b)) b->DestroyThis();
        StartCoroutine(thaydoix(0));
    }
    if (!Alive(m)) {
        // Taken off the board meanwhile (developer tool): nothing is made, but the absorbed
        // blocks are gone all the same and their columns close up.
        isChecking = false;
        CloseUpColumns();
        co_return;
    }
    if (CameraShake* shake = CameraShake::instance.get()) {
        // The flag flips on each merge, so the shake alternates between right and left; it flips
        // even when there is no shaker.
        cameraRUn = !cameraRUn;
        shake->AddShake(cameraRUn ? Vector3(1, 0, 0) : Vector3(-1, 0, 0), false);
    } else {
        cameraRUn = !cameraRUn;
    }
    slcompliment += static_cast<int>(absorbed.size());
    // Absorbing three blocks of 4 gives 32, as each one doubles the value. The new value is what
    // addscore and ShowFace use next.
    m->id = Doubled(m->id, absorbed.size());
    m->checkok = true;
    addscore(m->id, m->transform());
    ShowFace(m);
    if (!boolFirt) {
        boolFirt = true;
        engine::PlayerPrefs::SetInt("save_boolFirt", 1);
        if (GameObject* hint = firtEat.get()) {
            hint->SetActive(true);
            engine::Destroy(hint, 4);
        }
    }
    if (m->effchiden) {
        // A theme without a material of its own leaves the effect's texture unchanged.
        if (UInum >= 0 && UInum < static_cast<int>(Material_in_game.size()))
            m->effchiden->texture = Material_in_game[UInum];
        m->effchiden->Play();
    }
    co_await engine::WaitForSeconds(0.05);

    controll_sound::Play2D(EffectName::eat_box, 0, 1);
    m = model.get();
    if (Alive(m)) MilestoneCheck(m->id);
    isChecking = false;
    m = model.get();
    if (Alive(m)) {
        // The new value may match new neighbours, so the block gets a batch of its own. If it
        // already heads the current batch it is not queued again, since OnBoxMoveDone restarts
        // that batch at index 0.
        button_flow* head = lstWaitCheck->empty() ? nullptr : lstWaitCheck->front().get();
        if (!lstCol.empty() && head != m) AddCheckList(m, true);
    }
    CloseUpColumns();
}

// Renumbers the blocks of each touched column from 0 without gaps: rows 0, 1, 3 become 0, 1, 2.
// hang then holds the count, 3, which is the next free row.
void controll_game::CloseUpColumns() {
    for (int c : lstCol) {
        if (c < 0 || c >= kColumns) continue;
        std::vector<button_flow*> blocks = ColumnBlocks(c);
        for (size_t i = 0; i < blocks.size(); ++i)
            if (Alive(blocks[i])) blocks[i]->SetRow(static_cast<int>(i), false);
        hang[c] = static_cast<int>(blocks.size());
    }
}

// ---- effects and score -------------------------------------------------------------------------

engine::IEnumerator controll_game::IEvc(float time, engine::Transform* model) {
    // The target may be destroyed during the wait; the Ref lets the effect be skipped then. Its
    // position is read after the wait, so a moving block gets the effect where it has arrived.
    Ref<engine::Transform> target = model;
    co_await engine::WaitForSeconds(time);
    if (!target || !impactTemplate) co_return;
    Vector3 at = target->position();
    if (GameObject* fx = PoolsControll::GetObjectPool(impactTemplate)) fx->transform().SetPosition(at);
}

void controll_game::addscore(int txtscore, engine::Transform* target) {
    // The score is the largest value made, not a sum: at 128, a new 64 changes nothing and a 256
    // makes it 256. The floating text, the save and the carriers' speed update therefore happen
    // only on a new best.
    if (score >= txtscore) return;
    if (txtIntRUn && target) {
        Vector3 at = target->position();
        if (GameObject* t = PoolsControll::GetObjectPool(txtIntRUn)) {
            t->transform().SetPosition(at);
            if (auto* floating = t->GetComponent<Scrpit_Text>()) floating->Init(at);
            if (auto* label = t->GetComponentInChildren<engine::Text>(true))
                label->text = "+" + std::to_string(txtscore);
        }
    }
    score = txtscore;
    if (txt_Score) txt_Score->text = std::to_string(score);
    engine::PlayerPrefs::SetInt("Save_Score", score);
    engine::PlayerPrefs::Save();
    for (run_obj* carrier : objpanenUp)
        if (carrier) carrier->resetAddSpeed(score);
}

engine::IEnumerator controll_game::hindeTXT(float time, int a) {
    co_await engine::WaitForSeconds(time);
    if (!txtcompliment) co_return;
    txtcompliment->SetActive(false);
    if (a >= 0 && a <= 2)
        if (engine::Transform* child = txtcompliment->transform().GetChild(a))
            child->gameObject()->SetActive(false);
    compliment = -1;
}

void controll_game::ResetRows() {
    for (int i = 0; i < static_cast<int>(slotContainers.size()); ++i) {
        if (!slotContainers[i]) continue;
        std::vector<button_flow*> blocks = ColumnBlocks(i);
        for (size_t k = 0; k < blocks.size(); ++k) {
            button_flow* b = blocks[k];
            engine::Transform* slot = slotContainers[i]->GetChild(static_cast<int>(k));
            // The k-th block follows the k-th child of its column's container; a block with no
            // matching child gets a null slot.
            b->objFlow = slot ? slot->gameObject() : nullptr;
            b->isMoving = true;
            b->destroyable = false;
            b->checkok = false;
            b->SetRow(static_cast<int>(k), false);
        }
    }
}

void controll_game::addManhvo(engine::Transform* vitri) {
    if (!shardTemplate || !vitri) return;
    GameObject* shard = engine::Instantiate(*shardTemplate, vitri->position(), vitri);
    if (!shard) return;
    shard->transform().localScale = Vector3::one();
    engine::Destroy(shard, 3);
}

// Pushes all the carriers together when carrier 1 is below vitriup. A time of zero still waits one
// frame, so the height is read after the current frame's work.
engine::IEnumerator controll_game::thaydoix(float time) {
    if (time <= 0)
        co_await engine::NextFrame();
    else
        co_await engine::WaitForSeconds(time);
    run_obj* reference = objpanenUp[1];
    if (!reference || reference->transform()->localPosition.y >= vitriup) co_return;
    for (run_obj* carrier : objpanenUp)
        if (carrier) carrier->pushbooster(15);
}
