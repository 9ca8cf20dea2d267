/*
 * Plays shots on a simulated clock: a queue of timed events drives the rules in BoardRules, and
 * nothing waits in real time. A shot places its block, schedules the arrival and runs events until
 * none is left. An arrival lets the rules examine the current batch; they call back into the board
 * to start merges and move or remove blocks, which schedules more events. Each effect appends to
 * one shared step list, which is handed to the caller at the end.
 */
#include "game/board/Board.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <utility>

namespace pellux::board {

namespace {
constexpr double kShotFlight = 0.2;
constexpr double kToNewRow = 0.5;
constexpr double kFrame = 1.0 / 60;
constexpr double kMergeFirstWait = 0.15;
constexpr double kMergeSecondWait = 0.05;
// Far more events than any shot of a board of kRowsPerColumn rows takes: a guard, not a limit.
constexpr int64_t kMaxEventsPerShot = 1'000'000;
}  // namespace

Board::Board(uint32_t seed)
    : Board(RandomSource([engine = std::make_shared<std::mt19937>(seed)](int lo, int hi) {
          // An empty range gives lo, which also keeps the modulo below from dividing by zero. For
          // 0 to 6, a raw draw of 14 gives 14 % 6 = 2.
          if (hi <= lo) return lo;
          return lo + static_cast<int>((*engine)() % static_cast<uint32_t>(hi - lo));
      })) {}

Board::Board(RandomSource random) : random_(std::move(random)) {
    BuildSpawnTable();
}

int Board::NewBlock(int column, int row, int value, bool gold) {
    const int id = nextId_++;
    BlockState& b = blocks_[id];
    b.value = value;
    b.column = column;
    b.row = row;
    b.gold = gold;
    order_.push_back(id);
    return id;
}

int Board::Put(int column, int value, bool gold) {
    if (column < 0 || column >= kColumns) return -1;
    const int id = NewBlock(column, hang[column], value, gold);
    hang[column] += 1;
    return id;
}

std::vector<Step> Board::Shoot(int column) {
    steps_.clear();
    if (column < 0 || column >= kColumns) return {};
    BeginShot();
    const int value = ShotValue();
    const int id = NewBlock(column, hang[column], value, false);
    hang[column] += 1;
    Record(Step::kShot, id);
    Travel(id, kShotFlight, true);
    ShotPlaced(id);
    // Drawn before any event runs, so the draw uses the score from before this shot's merges.
    // Travel has marked the shot block unsettled, so it cannot be the draw's settled candidate.
    DrawNext();
    RunEvents();
    return std::exchange(steps_, {});
}

std::vector<Step> Board::Settle() {
    steps_.clear();
    RunEvents();
    return std::exchange(steps_, {});
}

void Board::RunEvents() {
    for (int64_t n = 0; !events_.empty() && n < kMaxEventsPerShot; ++n) {
        // Copied before the pop, because the handlers push new events onto the same queue.
        const Event e = events_.top();
        events_.pop();
        now_ = e.at;
        switch (e.kind) {
            case Event::kArrive:
                Arrive(e.block, e.trip);
                break;
            case Event::kMergeLands:
                MergeLands(e.merge);
                break;
            case Event::kMergeEnds:
                MergeEnds(e.merge);
                break;
        }
    }
    // A shot always settles: what is still on its way has arrived.
    events_ = {};
    for (auto& [id, b] : blocks_) {
        b.moving = false;
        b.settled = true;
    }
}

void Board::Schedule(double delay, Event::Kind kind, int block, int trip, int merge) {
    // The sequence number breaks ties: blocks sent off together for the same time arrive in the
    // order they were scheduled.
    events_.push(Event{now_ + delay, seq_++, kind, block, trip, merge});
}

void Board::Travel(int b, double seconds, bool leavesSlot) {
    BlockState& s = blocks_.at(b);
    s.moving = true;
    // A block re-rowed in its column keeps counting as settled; one that leaves its slot does not.
    if (leavesSlot) s.settled = false;
    // A new trip number cancels the arrival still queued: a block re-rowed on trip 1 goes on to
    // trip 2, and Arrive ignores the event carrying 1.
    Schedule(seconds, Event::kArrive, b, ++s.trip, -1);
}

void Board::Arrive(int b, int trip) {
    auto it = blocks_.find(b);
    if (it == blocks_.end() || it->second.trip != trip || !it->second.moving) return;
    it->second.moving = false;
    if (it->second.destroyable) return;  // absorbed: it leaves with the merge
    it->second.settled = true;
    OnBoxMoveDone();
}

// ---- an examination, as RunningCheckEat plays it in the scene ----

void Board::StartExamination(int b) {
    const int model = b;
    Examination e = BeginExamination(model);
    if (e.kind != Examination::kMerge) {
        // BeginExamination has already moved on to the next block or batch by now, so examinations
        // nested in it that found no merge are counted before this one.
        Count();
        return;
    }
    if (e.MovesUp()) {
        // The row changes only when the columns close up, about 0.15 + 0.05 = 0.2 s from now.
        // MoveToRow then starts a newer trip, so this 0.5 s arrival goes stale.
        Travel(model, kToNewRow, true);
    } else {
        for (int a : e.absorbed) {
            BlockState& s = blocks_.at(a);
            s.destroyable = true;
            // No arrival is scheduled to clear this, so a batch holding the block keeps waiting
            // until the merge removes it.
            s.moving = true;
            s.settled = false;
        }
    }
    const int merge = nextMerge_++;
    merges_[merge] = Merge{model, std::move(e)};
    Schedule(kMergeFirstWait, Event::kMergeLands, model, 0, merge);
}

void Board::MergeLands(int merge) {
    Merge& m = merges_.at(merge);
    // On false the absorber is gone and the columns are already closed up, so the merge ends here
    // without a score but still counts as an examination.
    if (!TakeAbsorbed(m.model, m.examination)) {
        merges_.erase(merge);
        Count();
        return;
    }
    const int value = Grow(m.model, m.examination);
    if (RaiseScore(value)) steps_.push_back(Step{Step::kScore, -1, -1, -1, value});
    Schedule(kMergeSecondWait, Event::kMergeEnds, m.model, 0, merge);
}

void Board::MergeEnds(int merge) {
    // Read out first, because the erase destroys the record.
    const int model = merges_.at(merge).model;
    merges_.erase(merge);
    if (BlockAlive(model)) {
        const int milestone = MilestoneIndex(BlockValue(model));
        if (milestone >= 0) steps_.push_back(Step{Step::kMilestone, -1, -1, -1, milestone});
    }
    // Called even when the absorber is gone, since the touched columns still have to close up.
    FinishMerge(model);
    Count();
}

void Board::Count() {
    const int k = CountExamination();
    if (k >= 0) steps_.push_back(Step{Step::kCompliment, -1, -1, -1, k});
}

// ---- the steps' effects on the plain board ----

void Board::MoveToRow(int b, int row) {
    BlockState& s = blocks_.at(b);
    const bool changed = row != s.row;
    // As the scene's SetRow: a block whose row changes is examined again in the current batch.
    if (changed && !s.gold) AddCheckList(b, false);
    s.row = row;
    if (changed) Record(Step::kCloseUp, b);
    // An unmoved block still gets a one-frame trip, because an arrival is what restarts checking
    // after a merge. Without it, a merge that shifts no row would leave the batch waiting.
    Travel(b, changed ? kToNewRow : kFrame, false);
}

void Board::TakeOffBoard(int b) {
    if (!BlockPresent(b)) return;
    // Recorded before the erase, while the block's column, row and value can still be read.
    Record(Step::kAbsorb, b);
    order_.erase(std::remove(order_.begin(), order_.end(), b), order_.end());
    blocks_.erase(b);
}

void Board::SetMergedValue(int b, int value) {
    BlockState& s = blocks_.at(b);
    s.value = value;
    // An absorber moving up was unsettled by its trip; it counts as settled again from here.
    s.settled = true;
    Record(Step::kDouble, b);
}

void Board::Resolved() {
    steps_.push_back(Step{Step::kResolved});
}

void Board::Record(Step::Kind kind, int b) {
    const BlockState& s = blocks_.at(b);
    steps_.push_back(Step{kind, b, s.column, s.row, s.value});
}

// ---- reading and saving ----

int Board::NextValue() const {
    return rd >= 0 && rd < static_cast<int>(listIntrd.size()) ? listIntrd[rd] : listIntrd[0];
}

std::vector<int> Board::Column(int c) const {
    std::vector<int> out;
    for (int b : ColumnOf(c)) out.push_back(blocks_.at(b).gold ? 0 : blocks_.at(b).value);
    return out;
}

std::string Board::Text() const {
    std::ostringstream out;
    for (int c = 0; c < kColumns; ++c) {
        out << c << ":";
        for (int b : ColumnOf(c)) {
            const BlockState& s = blocks_.at(b);
            out << ' ' << (s.gold ? std::string("G") : std::to_string(s.value));
        }
        out << '\n';
    }
    return out.str();
}

newSAve Board::Save() const {
    newSAve saved;
    for (int b : order_) {
        const BlockState& s = blocks_.at(b);
        saved.classFlow.push_back(save_inforBOX{s.value, s.row, s.column, s.gold});
    }
    return saved;
}

// The saved row is not read: Put gives each block its column's next row, so a column's records
// must run top to bottom. Save's creation order does, as new blocks join at the bottom and none
// changes column. Score and next value stay as they were.
void Board::Load(const newSAve& saved) {
    blocks_.clear();
    order_.clear();
    merges_.clear();
    events_ = {};
    hang = {};
    for (const save_inforBOX& r : saved.classFlow) Put(r.Cotbox, r.IDbox, r.Goldbox);
}

}  // namespace pellux::board
