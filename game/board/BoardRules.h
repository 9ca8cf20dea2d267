#pragma once
// How a shot resolves, apart from how it looks: the check batches, one examination and its merge,
// closing up the columns, the score, the shot's compliment and the next-block draw.
//
// A player derives from BoardRules<Player, Block> (Block: how it names a block, compared with ==)
// and supplies the blocks and what each step does to them:
//
//   const auto& BlocksInOrder() const      every block of the board, in the order they were made
//   bool BlockPresent(const Block&) const  still on the list (a block being destroyed may be)
//   bool BlockAlive(const Block&) const    present and not on its way out
//   int BlockValue / BlockColumn / BlockRow(const Block&) const
//   bool BlockGold / BlockMoving / BlockSettled(const Block&) const
//   bool LowForAssist(const Block&) const  at or below the generator's assist line
//   void StartExamination(const Block&)    RunningCheckEat: begins at once, may wait between steps
//   void NudgeBoard()                      the merge nudge
//   void MoveToRow(const Block&, int row)  SetRow(row, false): a block takes a new row and travels
//   void TakeOffBoard(const Block&)        an absorbed block leaves the list and goes
//   void SetMergedValue(const Block&, int) the absorber's new value; it is settled
//   void Resolved()                        the shot is resolved
//   void addGold()                         the gold draw after an examination
//   int PoolDraw()                         an entry of the run's shuffled pool, 0 to 999
//   int RandomRange(int lo, int hi)        uniform in [lo, hi)
//
// The fields keep the names the game gives them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/board/BoardSize.h"
#include "game/board/Rules.h"

namespace pellux::board {

template <class Player, class Block>
class BoardRules {
  public:
    using CheckList = std::vector<Block>;
    using CheckListPtr = std::shared_ptr<CheckList>;

    // ---- board ----
    std::array<int, kColumns> hang{};  // occupied rows per column: the row the next shot takes
    std::vector<int> listIntrd;        // the spawn values
    int intMAX = 6;
    int rd = 0;  // index in listIntrd of the next block
    int AI_good = 0;
    int score = 0;  // the largest value merged in this game

    // ---- check batches and the shot's counters ----
    std::map<int, CheckListPtr> lstAllWaitCheck;
    // The batch under indexDiction: the same list, never a copy.
    CheckListPtr lstWaitCheck = std::make_shared<CheckList>();
    int indexDiction = 0;
    int currentIndex = 0;
    bool isChecking = false;
    std::vector<int> lstCol;  // columns the merge in progress touched
    int intdem = 0;           // examinations completed in this shot
    int slcompliment = 0;     // blocks absorbed in this shot
    bool checkperfect = false;

    // ---- next block ----
    std::array<int, 5> lvscore = kLevelScores;
    std::vector<int> listgood1;
    int maxID = 0;

    // One examination, as its first step found it.
    struct Examination {
        enum Kind { kNoMatch, kPassed, kMerge } kind = kNoMatch;
        int column = 0;              // the absorber's column when it began
        std::optional<Block> above;  // the same value directly above it
        CheckList absorbed;          // list order
        std::vector<int> absorbedColumns;
        // Only the block above is absorbed: the absorber moves up into its place.
        bool MovesUp() const { return absorbed.size() == 1 && above && absorbed[0] == *above; }
    };

    // k when a = 2^k for k from 0 to 19, else 0.
    static int hamnguoc(int a) { return Log2Face(a); }

    void BuildSpawnTable() {
        intMAX = 6;
        listIntrd.clear();
        for (int p = 1; p <= intMAX; ++p) listIntrd.push_back(1 << p);
    }

    // ---- batches ----

    void AddCheckList(const Block& model, bool isIncrease) {
        if (isIncrease) {
            const int key = static_cast<int>(lstAllWaitCheck.size());
            lstAllWaitCheck.insert_or_assign(key, std::make_shared<CheckList>(CheckList{model}));
            return;
        }
        auto it = lstAllWaitCheck.find(indexDiction);
        if (it == lstAllWaitCheck.end() || !it->second) {
            lstAllWaitCheck.insert_or_assign(indexDiction, std::make_shared<CheckList>(CheckList{model}));
            return;
        }
        if (!Contains(*it->second, model)) it->second->push_back(model);
    }

    // A block arrived: once none of the current batch travels, it is examined from its start.
    void OnBoxMoveDone() {
        PruneDead(*lstWaitCheck);
        for (const Block& b : *lstWaitCheck)
            if (P().BlockMoving(b)) return;
        currentIndex = 0;
        BeginChecking();
    }

    void BeginChecking() {
        CheckListPtr batch = lstWaitCheck;
        PruneDead(*batch);
        if (currentIndex < static_cast<int>(batch->size())) {
            const Block b = (*batch)[currentIndex];
            checkadd(b);
        } else if (batch->empty()) {
            CheckKingDone(nullptr);
        } else {
            const Block b = (*batch)[0];
            CheckKingDone(&b);
        }
    }

    void checkadd(const Block& model) {
        if (!P().BlockAlive(model) || P().BlockGold(model)) return;
        if (!isChecking) P().StartExamination(model);
        P().NudgeBoard();
    }

    // What follows an examination without a merge (none: the batch was empty).
    void CheckKingDone(const Block* model) {
        if (!model) {
            ClearBatches();
            P().Resolved();
            return;
        }
        CheckListPtr batch = lstWaitCheck;
        if (!Contains(*batch, *model)) {
            P().Resolved();
            P().addGold();
            return;
        }
        if (batch->size() == 1) {
            batch->clear();
            NextBatch();
            return;
        }
        if (currentIndex < static_cast<int>(batch->size()) - 1) {
            ++currentIndex;
            BeginChecking();
            P().addGold();
            return;
        }
        NextBatch();
    }

    // ---- the shot ----

    // A shot starts with fresh counters and batches.
    void BeginShot() {
        checkperfect = false;
        slcompliment = 0;
        intdem = 0;
        lstAllWaitCheck.clear();
        lstWaitCheck->clear();
        indexDiction = 0;
        currentIndex = 0;
    }

    // The value the shot sends (rd out of range is taken as 0).
    int ShotValue() {
        if (rd < 0 || rd >= static_cast<int>(listIntrd.size())) rd = 0;
        return listIntrd[rd];
    }

    // The shot block opens batch 0, which becomes the current batch.
    void ShotPlaced(const Block& block) {
        AddCheckList(block, false);
        if (lstWaitCheck->empty()) lstWaitCheck = lstAllWaitCheck[0];
    }

    // ---- one examination ----

    // Its first step: what the block absorbs. A pass to the batch's first block, or nothing to
    // absorb, is dealt with here; for a merge the absorber's moves are the player's.
    Examination BeginExamination(const Block& model) {
        Examination e;
        const int value = P().BlockValue(model), col = P().BlockColumn(model), row = P().BlockRow(model);
        e.column = col;
        for (const auto& entry : P().BlocksInOrder()) {
            const Block b = entry;
            if (!P().BlockAlive(b) || b == model || P().BlockGold(b) || P().BlockValue(b) != value) continue;
            const bool up = P().BlockColumn(b) == col && P().BlockRow(b) == row - 1;
            const bool side = P().BlockRow(b) == row && std::abs(P().BlockColumn(b) - col) == 1;
            if (up && !e.above) e.above = b;
            if (up || side) e.absorbed.push_back(b);
        }
        if (!e.absorbed.empty() && !lstWaitCheck->empty() && Contains(e.absorbed, lstWaitCheck->front())) {
            // The first block of a batch absorbs rather than being absorbed.
            e.kind = Examination::kPassed;
            const Block first = lstWaitCheck->front();
            checkadd(first);
            return e;
        }
        if (e.absorbed.empty()) {
            isChecking = false;
            CheckKingDone(&model);
            return e;
        }
        e.kind = Examination::kMerge;
        lstCol.clear();
        isChecking = true;
        // The columns are taken now: a block gone by the next step no longer tells its column.
        for (const Block& b : e.absorbed) e.absorbedColumns.push_back(P().BlockColumn(b));
        return e;
    }

    // The merge's second step: the absorbed blocks leave the board. False when the absorber has
    // gone meanwhile (the columns close up all the same).
    bool TakeAbsorbed(const Block& model, const Examination& e) {
        lstCol.push_back(e.column);
        for (size_t i = 0; i < e.absorbed.size(); ++i) {
            const Block& b = e.absorbed[i];
            Remove(*lstWaitCheck, b);
            if (std::find(lstCol.begin(), lstCol.end(), e.absorbedColumns[i]) == lstCol.end())
                lstCol.push_back(e.absorbedColumns[i]);
            P().TakeOffBoard(b);
            P().NudgeBoard();
        }
        if (P().BlockAlive(model)) return true;
        isChecking = false;
        CloseUpColumns();
        return false;
    }

    // The absorber's value doubles per absorbed block; returns the new value.
    int Grow(const Block& model, const Examination& e) {
        slcompliment += static_cast<int>(e.absorbed.size());
        const int value = Doubled(P().BlockValue(model), static_cast<int64_t>(e.absorbed.size()));
        P().SetMergedValue(model, value);
        return value;
    }

    // The score is the largest value merged: true when `value` raised it.
    bool RaiseScore(int value) {
        if (score >= value) return false;
        score = value;
        return true;
    }

    // The merge's last step: a merged block that does not head its batch is examined again in a
    // batch of its own, and the touched columns close up.
    void FinishMerge(const Block& model) {
        isChecking = false;
        if (P().BlockAlive(model)) {
            const bool heads = !lstWaitCheck->empty() && lstWaitCheck->front() == model;
            if (!lstCol.empty() && !heads) AddCheckList(model, true);
        }
        CloseUpColumns();
    }

    void CloseUpColumns() {
        for (int c : lstCol) {
            if (c < 0 || c >= kColumns) continue;
            const CheckList blocks = ColumnOf(c);
            for (size_t i = 0; i < blocks.size(); ++i)
                if (P().BlockAlive(blocks[i])) P().MoveToRow(blocks[i], static_cast<int>(i));
            hang[c] = static_cast<int>(blocks.size());
        }
    }

    // Ends every examination: counts it, and at the third judges the shot's compliment. Returns
    // the compliment judged now (0 cool, 1 great, 2 perfect), else -1.
    int CountExamination() {
        intdem += 1;
        if (intdem < 3 || checkperfect) return -1;
        checkperfect = true;
        return ComplimentFor(slcompliment);
    }

    // ---- next block ----

    int randomNumber(const std::vector<int>& probabilityEnemy, int k) {
        return WeightedPick(P().PoolDraw(), probabilityEnemy, k);
    }

    // Chooses AI_good (helpful or random) and refreshes maxID.
    void AIRandom() {
        std::optional<Block> candidate;
        int bestRow = 0;
        for (int c = 0; c < kColumns; ++c) {
            std::optional<Block> bottom = BottomOf(c, true);
            if (bottom && P().BlockRow(*bottom) >= bestRow) {
                bestRow = P().BlockRow(*bottom);
                candidate = bottom;
            }
        }
        const int d = randomNumber(NextBlockWeights(score, lvscore), 100);
        if (candidate) {
            const bool low = P().LowForAssist(*candidate);
            th1(low && P().BlockSettled(*candidate) && d == 0 ? 1 : 0);
        }
        bool any = false;
        int largest = 0;
        for (const auto& entry : P().BlocksInOrder()) {
            const Block b = entry;
            if (!P().BlockPresent(b)) continue;
            largest = any ? std::max(largest, P().BlockValue(b)) : P().BlockValue(b);
            any = true;
        }
        if (any) maxID = largest;
    }

    // a = 1: a column's bottom value (64 when none is small enough); a = 0: a random index.
    void th1(int a) {
        if (a == 1) {
            for (int c = 0; c < kColumns; ++c) {
                std::optional<Block> bottom = BottomOf(c, false);
                if (bottom && P().BlockValue(*bottom) <= 64) listgood1.push_back(P().BlockValue(*bottom));
            }
            if (!listgood1.empty()) {
                AI_good = listgood1[P().RandomRange(0, static_cast<int>(listgood1.size()))];
                listgood1.clear();
            } else {
                AI_good = 64;
            }
        } else if (a == 0) {
            const int r = P().RandomRange(0, intMAX);
            rd = r;
            AI_good = r;
        }
    }

    // rd = the spawn index whose value is AI_good, when there is one.
    void TakeNextFromAI() {
        for (int i = 0; i < static_cast<int>(listIntrd.size()); ++i)
            if (listIntrd[i] == AI_good) {
                rd = i;
                return;
            }
    }

    // After a shot: the next block is drawn and mapped to a spawn value.
    void DrawNext() {
        AIRandom();
        TakeNextFromAI();
    }

    // ---- the board ----

    // The blocks of column c ordered by row, keeping list order among equal rows.
    CheckList ColumnOf(int c) const {
        CheckList out;
        for (const auto& entry : P().BlocksInOrder()) {
            const Block b = entry;
            if (P().BlockPresent(b) && P().BlockColumn(b) == c) out.push_back(b);
        }
        std::stable_sort(out.begin(), out.end(), [this](const Block& x, const Block& y) {
            return P().BlockRow(x) < P().BlockRow(y);
        });
        return out;
    }

    // The block of column c with the greatest row (settled ones only when asked), first wins ties.
    std::optional<Block> BottomOf(int c, bool settledOnly) const {
        std::optional<Block> best;
        for (const auto& entry : P().BlocksInOrder()) {
            const Block b = entry;
            if (!P().BlockPresent(b) || P().BlockColumn(b) != c || (settledOnly && !P().BlockSettled(b)))
                continue;
            if (!best || P().BlockRow(b) > P().BlockRow(*best)) best = b;
        }
        return best;
    }

    static bool Contains(const CheckList& list, const Block& b) {
        return std::find(list.begin(), list.end(), b) != list.end();
    }

  protected:
    BoardRules() = default;

    // Drops b and every block that is no longer alive.
    void Remove(CheckList& list, const Block& b) const {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Block& x) { return x == b || !P().BlockAlive(x); }),
                   list.end());
    }
    void PruneDead(CheckList& list) const {
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const Block& x) { return !P().BlockAlive(x); }),
            list.end());
    }

  private:
    Player& P() { return static_cast<Player&>(*this); }
    const Player& P() const { return static_cast<const Player&>(*this); }

    void ClearBatches() {
        lstWaitCheck->clear();
        lstAllWaitCheck.clear();
        indexDiction = 0;
    }

    void NextBatch() {
        if (indexDiction < static_cast<int>(lstAllWaitCheck.size()) - 1) {
            ++indexDiction;
            CheckListPtr& next = lstAllWaitCheck[indexDiction];
            if (!next) next = std::make_shared<CheckList>();
            lstWaitCheck = next;
            currentIndex = 0;
            BeginChecking();
        } else {
            ClearBatches();
            P().Resolved();
        }
        P().addGold();
    }
};

}  // namespace pellux::board
