#pragma once
// The board as a plain model: five columns of values played by the same rules as the play scene,
// on a clock of its own. A shot returns the steps it caused, in order, so a test, the model-only
// autoplayer or a benchmark can follow a whole chain without a scene.
//
// Its clock: a shot arrives 0.2 s after it is fired, a merge takes the scene's 0.15 s and 0.05 s
// between its steps, and a block sent to another row arrives 0.5 s later (one frame when its row
// did not change). Where the scene's blocks would arrive in another order the rules can count
// examinations differently; the cases that matter agree (the scene's tests hold it to that).
// Gold blocks are kept and skipped as the rules say, but none is drawn: hanging one is the
// scene's.
#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "game/board/BoardRules.h"
#include "game/board/SavedBoard.h"

namespace pellux::board {

// One step of a shot, in the order the rules took them.
struct Step {
    enum Kind {
        kShot,        // block, column, row, value: the shot block
        kAbsorb,      // block, column, row, value: an absorbed block leaves the board
        kDouble,      // block, column, row, value: the absorber's new value
        kCloseUp,     // block, column, row, value: a block takes a new row
        kScore,       // value: the new score
        kCompliment,  // value: 0 "cool", 1 "great", 2 "perfect"
        kMilestone,   // value: the milestone index, 0 (2048) to 8 (524288)
        kResolved,    // the shot is resolved
    };
    Kind kind;
    int block = -1;
    int column = -1;
    int row = -1;
    int value = 0;
    bool operator==(const Step&) const = default;
};

class Board : public BoardRules<Board, int> {
    using Rules = BoardRules<Board, int>;
    friend Rules;

  public:
    // Uniform in [lo, hi).
    using RandomSource = std::function<int(int lo, int hi)>;

    // A board with its own generator, seeded.
    explicit Board(uint32_t seed = 1);
    explicit Board(RandomSource random);
    // Its batches share lists by design; a copy would share them with the original.
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // A block at or below this row counts as being at or below the assist line.
    int assistRow = 4;

    // A settled block (or a gold one) at the column's next row, as a saved board puts it.
    int Put(int column, int value, bool gold = false);
    // Fires the next block into a column and resolves the shot; nothing for a column outside 0..4.
    std::vector<Step> Shoot(int column);
    // Runs what is pending until the board settles (after batches set by hand, say).
    std::vector<Step> Settle();

    // The value the next shot sends.
    int NextValue() const;
    // Values of column c, top row first (a gold block reads 0).
    std::vector<int> Column(int c) const;
    int Rows(int c) const { return hang[c]; }
    int BlockCount() const { return static_cast<int>(order_.size()); }
    // "0: 16 8" per column, top row first, G for gold: the play scene's BoardText.
    std::string Text() const;

    // The saved-board record of this board, in board order.
    newSAve Save() const;
    // Replaces the board with a saved one (rows as each column fills, as the scene rebuilds it).
    void Load(const newSAve& saved);

  private:
    struct BlockState {
        int value = 0;
        int column = 0;
        int row = 0;
        bool gold = false;
        bool moving = false;
        bool settled = true;
        bool destroyable = false;
        int trip = 0;  // the arrival that counts; an earlier one scheduled is stale
    };
    struct Event {
        double at;
        int64_t seq;
        enum Kind { kArrive, kMergeLands, kMergeEnds } kind;
        int block;
        int trip;
        int merge;
        bool operator>(const Event& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };
    struct Merge {
        int model;
        Examination examination;
    };

    // ---- what the rules ask of a player ----
    const std::vector<int>& BlocksInOrder() const { return order_; }
    bool BlockPresent(int b) const { return blocks_.count(b) != 0; }
    bool BlockAlive(int b) const { return BlockPresent(b); }
    int BlockValue(int b) const { return blocks_.at(b).value; }
    int BlockColumn(int b) const { return blocks_.at(b).column; }
    int BlockRow(int b) const { return blocks_.at(b).row; }
    bool BlockGold(int b) const { return blocks_.at(b).gold; }
    bool BlockMoving(int b) const { return blocks_.at(b).moving; }
    bool BlockSettled(int b) const { return blocks_.at(b).settled; }
    bool LowForAssist(int b) const { return BlockRow(b) >= assistRow; }
    void StartExamination(int b);
    void NudgeBoard() {}
    void MoveToRow(int b, int row);
    void TakeOffBoard(int b);
    void SetMergedValue(int b, int value);
    void Resolved();
    void addGold() {}
    int PoolDraw() { return random_(0, 1000); }
    int RandomRange(int lo, int hi) { return random_(lo, hi); }

    int NewBlock(int column, int row, int value, bool gold);
    void Travel(int b, double seconds, bool leavesSlot);
    void Schedule(double delay, Event::Kind kind, int block, int trip, int merge);
    void Arrive(int b, int trip);
    void MergeLands(int merge);
    void MergeEnds(int merge);
    void Count();
    void RunEvents();
    void Record(Step::Kind kind, int b);

    RandomSource random_;
    std::map<int, BlockState> blocks_;
    std::vector<int> order_;  // list_all
    int nextId_ = 0;
    std::map<int, Merge> merges_;
    int nextMerge_ = 0;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
    int64_t seq_ = 0;
    double now_ = 0;
    std::vector<Step> steps_;
};

}  // namespace pellux::board
