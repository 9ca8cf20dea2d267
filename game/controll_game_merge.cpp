// Merge resolution as the play scene shows it: the rules (game/board/BoardRules.h) decide, and here
// blocks fly, the camera shakes, faces change, the score and hint are stored, sounds play.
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
#include "systems/progress/GameInProgress.h"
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
}  // namespace

// ---- what the rules ask of the scene -----------------------------------------------------------

bool controll_game::BlockAlive(const Ref<button_flow>& b) {
    return Alive(b.get());
}
int controll_game::BlockValue(const Ref<button_flow>& b) {
    return b->id;
}
int controll_game::BlockColumn(const Ref<button_flow>& b) {
    return b->cot;
}
int controll_game::BlockRow(const Ref<button_flow>& b) {
    return b->hang;
}
bool controll_game::BlockGold(const Ref<button_flow>& b) {
    return b->gold;
}
bool controll_game::BlockMoving(const Ref<button_flow>& b) {
    return b->isMoving;
}
bool controll_game::BlockSettled(const Ref<button_flow>& b) {
    return b->checkok;
}
// World height is compared here, and a block exactly at vitriDown already counts as low.
bool controll_game::LowForAssist(const Ref<button_flow>& b) const {
    return b->transform()->position().y <= vitriDown;
}
// The examination runs as its own coroutine, so the caller gets control back without waiting out
// the merge's delays.
void controll_game::StartExamination(const Ref<button_flow>& b) {
    StartCoroutine(RunningCheckEat(b.get()));
}
// Zero seconds makes thaydoix wait a single frame before it reads the board's height; a board that
// is high enough gets no push.
void controll_game::NudgeBoard() {
    StartCoroutine(thaydoix(0));
}
void controll_game::MoveToRow(const Ref<button_flow>& b, int row) {
    b->SetRow(row, false);
}
// The raw pointer is taken first because erasing shifts the list, and b may refer to one of its
// entries. The same sweep drops other blocks that are gone or going. The block leaves list_all
// before DestroyThis runs.
void controll_game::TakeOffBoard(const Ref<button_flow>& b) {
    button_flow* gone = b.get();
    list_all.erase(
        std::remove_if(list_all.begin(), list_all.end(),
                       [gone](const Ref<button_flow>& r) { return r.get() == gone || !Alive(r.get()); }),
        list_all.end());
    if (Alive(gone)) gone->DestroyThis();
}
void controll_game::SetMergedValue(const Ref<button_flow>& b, int value) {
    b->id = value;
    b->checkok = true;
}

void controll_game::Resolved() {
    // The board is written each time a shot settles, so it always matches the stored score. Late
    // arrivals after that find checkClick clear and write nothing more.
    const bool settling = checkClick;
    checkClick = false;
    if (settling) saveBox();
}

// ---- one examination ---------------------------------------------------------------------------

engine::IEnumerator controll_game::RunningCheckEat(button_flow* model) {
    // Every examination ends here, whichever way it went. Once the game has ended it only counts,
    // leaving the merge flag as the end left it.
    if (!checkEndGame) {
        // ExamineMerge raises okok once it has a merge, and run_obj::Update lowers no carrier
        // while it is set. Clearing it here rather than inside covers its early exits too.
        co_await ExamineMerge(model);
        okok = false;
    }
    // A negative count means no praise. Otherwise it is the index of the child to show: k = 1
    // shows child 1, calls showCoin(2), and hindeTXT hides that child again after 0.8 seconds.
    const int k = CountExamination();
    if (k < 0 || !txtcompliment) co_return;
    if (engine::Transform* child = txtcompliment->transform().GetChild(k))
        child->gameObject()->SetActive(true);
    txtcompliment->SetActive(true);
    compliment = k;
    showCoin(k + 1);
    StartCoroutine(hindeTXT(0.8f, k));
}

// BeginExamination decides and this coroutine plays the result out. Blocks are sent flying, the
// absorbed ones are taken after 0.15 seconds, then the value grows and is scored, and 0.05 seconds
// later come the sound, the milestone check and FinishMerge. The model can disappear during either
// wait, so it is held in a Ref and its pointer is read again afterwards.
engine::IEnumerator controll_game::ExamineMerge(button_flow* modelPtr) {
    Ref<button_flow> model = modelPtr;
    const Examination e = BeginExamination(model);
    if (e.kind != Examination::kMerge) co_return;
    okok = true;
    button_flow* m = model.get();
    const Ref<button_flow> above = e.above ? *e.above : Ref<button_flow>();
    Ref<GameObject> heldSlot;
    Ref<engine::Transform> effectTarget;
    // Here the examined block itself flies: it gives up its own slot and takes over the one of the
    // block above. Clearing destroyable marks it as the survivor, and clearing checkok keeps it
    // from counting as settled in flight.
    if (e.MovesUp()) {
        m->DestroyObFollow();
        m->objFlow = above->objFlow;
        m->isMoving = true;
        m->destroyable = false;
        m->checkok = false;
        above->runAnim();
        effectTarget = above->transform();
    } else {
        // The upper block's slot is remembered before the loop points that block at the model's
        // slot, since afterwards nothing here would lead back to it.
        if (above) heldSlot = above->objFlow;
        // Every absorbed block heads for the model's slot and is marked destroyable. All but the
        // upper one drop their old slot at once; the upper one's slot stays for now.
        for (const auto& ref : e.absorbed) {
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
    // The burst comes after 0.1 seconds and the absorbing after 0.15, so the effect is already
    // showing when the blocks vanish.
    StartCoroutine(IEvc(0.1f, effectTarget.get()));
    co_await engine::WaitForSeconds(0.15);

    // The held slot is removed only when more than one block was absorbed. It has to happen before
    // TakeAbsorbed, whose early exit would otherwise skip it.
    if (heldSlot && e.absorbed.size() > 1) RemoveSlot(heldSlot.get(), e.column);
    // Taken off the board meanwhile (developer tool): nothing is made, but the absorbed blocks are
    // gone all the same and their columns close up.
    if (!TakeAbsorbed(model, e)) co_return;
    m = model.get();
    // Flipping the flag on each merge makes successive shakes push in opposite directions.
    cameraRUn = !cameraRUn;
    if (CameraShake* shake = CameraShake::instance.get())
        shake->AddShake(cameraRUn ? Vector3(1, 0, 0) : Vector3(-1, 0, 0), false);
    // Grow supplies the points for addscore and must run before ShowFace, so that the face drawn
    // belongs to the new value.
    addscore(Grow(model, e), m->transform());
    ShowFace(m);
    // The first merge shows the hint. The flag is set and stored before the object is looked up,
    // so a scene without a hint object also counts it as shown. The object is destroyed after 4
    // seconds.
    if (!boolFirt) {
        boolFirt = true;
        GameInProgress::StoreHintShown();
        if (GameObject* hint = firtEat.get()) {
            hint->SetActive(true);
            engine::Destroy(hint, 4);
        }
    }
    // A theme index outside Material_in_game leaves the effect's present texture, and the effect
    // still plays.
    if (m->effchiden) {
        if (UInum >= 0 && UInum < static_cast<int>(Material_in_game.size()))
            m->effchiden->texture = Material_in_game[UInum];
        m->effchiden->Play();
    }
    co_await engine::WaitForSeconds(0.05);

    controll_sound::Play2D(EffectName::eat_box, 0, 1);
    // The block may have gone during the last wait. Its id is then not read for a milestone, but
    // FinishMerge still runs.
    m = model.get();
    if (Alive(m)) MilestoneCheck(m->id);
    FinishMerge(model);
}

// ---- effects and score -------------------------------------------------------------------------

engine::IEnumerator controll_game::IEvc(float time, engine::Transform* model) {
    // The position is read after the wait, so the burst appears where the target is by then. A
    // target that has gone gets none.
    Ref<engine::Transform> target = model;
    co_await engine::WaitForSeconds(time);
    if (!target || !impactTemplate) co_return;
    Vector3 at = target->position();
    if (GameObject* fx = PoolsControll::GetObjectPool(impactTemplate)) fx->transform().SetPosition(at);
}

// When RaiseScore refuses, nothing is shown or stored and the carriers keep their speed. Otherwise
// the label floats up from the merged block, the total is stored, and each carrier takes its new
// speed from the total, not from the points just won.
void controll_game::addscore(int txtscore, engine::Transform* target) {
    if (!RaiseScore(txtscore)) return;
    if (txtIntRUn && target) {
        Vector3 at = target->position();
        if (GameObject* t = PoolsControll::GetObjectPool(txtIntRUn)) {
            t->transform().SetPosition(at);
            if (auto* floating = t->GetComponent<Scrpit_Text>()) floating->Init(at);
            if (auto* label = t->GetComponentInChildren<engine::Text>(true))
                label->text = "+" + std::to_string(txtscore);
        }
    }
    if (txt_Score) txt_Score->text = std::to_string(score);
    GameInProgress::StoreScore(score);
    for (run_obj* carrier : objpanenUp)
        if (carrier) carrier->resetAddSpeed(score);
}

// Only children 0 to 2 are switched off one by one; the panel is hidden for any index. Setting
// compliment to -1 marks that no praise is showing.
engine::IEnumerator controll_game::hindeTXT(float time, int a) {
    co_await engine::WaitForSeconds(time);
    if (!txtcompliment) co_return;
    txtcompliment->SetActive(false);
    if (a >= 0 && a <= 2)
        if (engine::Transform* child = txtcompliment->transform().GetChild(a))
            child->gameObject()->SetActive(false);
    compliment = -1;
}

// Closes gaps by pairing each column's blocks with its slots in order: blocks in rows 0, 2 and 3
// get slots and rows 0, 1 and 2. They are marked moving and unsettled so that they travel there,
// and a block beyond the last slot gets none.
void controll_game::ResetRows() {
    for (int i = 0; i < static_cast<int>(slotContainers.size()); ++i) {
        if (!slotContainers[i]) continue;
        std::vector<button_flow*> blocks = ColumnBlocks(i);
        for (size_t k = 0; k < blocks.size(); ++k) {
            button_flow* b = blocks[k];
            engine::Transform* slot = slotContainers[i]->GetChild(static_cast<int>(k));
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
    // The shard becomes a child of the given transform, so it moves with it. Its local scale is
    // set back to one, and it is destroyed after 3 seconds.
    GameObject* shard = engine::Instantiate(*shardTemplate, vitri->position(), vitri);
    if (!shard) return;
    shard->transform().localScale = Vector3::one();
    engine::Destroy(shard, 3);
}

engine::IEnumerator controll_game::thaydoix(float time) {
    if (time <= 0)
        co_await engine::NextFrame();
    else
        co_await engine::WaitForSeconds(time);
    // The carrier at index 1 stands for the whole board. If it is below vitriup when the wait
    // ends, all carriers are pushed up by 15, which keeps them level.
    run_obj* reference = objpanenUp[1];
    if (!reference || reference->transform()->localPosition.y >= vitriup) co_return;
    for (run_obj* carrier : objpanenUp)
        if (carrier) carrier->pushbooster(15);
}
