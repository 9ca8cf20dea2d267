/*
 * Runs jobs on the calling thread, with no locks. The constructor puts a State pointer in a shared
 * queue; RunQueued takes jobs from the front, and Wait pulls its own job out of turn and runs it.
 * A job destroyed before it ran leaves the queue and is never called.
 */
#include <algorithm>
#include <chrono>
#include <deque>

#include "engine/core/BackgroundJob.h"

namespace engine {
namespace {
std::deque<BackgroundJob::State*>& Queue() {
    // Left undeleted so that jobs destroyed during static teardown can still reach the queue.
    static auto* queue = new std::deque<BackgroundJob::State*>();
    return *queue;
}
int unfinished = 0;
}  // namespace

struct BackgroundJob::State {
    std::function<void()> work;
    bool done = false;
    void Run() {
        auto w = std::move(work);
        work = nullptr;
        w();
        done = true;
        --unfinished;
    }
};

namespace {
void Unqueue(BackgroundJob::State* s) {
    auto& q = Queue();
    q.erase(std::remove(q.begin(), q.end(), s), q.end());
}
}  // namespace

void BackgroundJob::Free::operator()(State* s) const {
    delete s;
}

BackgroundJob::BackgroundJob(std::function<void()> work) : state_(new State) {
    state_->work = std::move(work);
    ++unfinished;
    Queue().push_back(state_.get());
}

BackgroundJob::~BackgroundJob() {
    if (state_ && !state_->done) {
        Unqueue(state_.get());
        --unfinished;
    }
}

BackgroundJob::BackgroundJob(BackgroundJob&&) noexcept = default;

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
    if (this != &other) {
        // The old job moves into a local whose destructor unqueues it; overwriting state_ alone
        // would free the State while its pointer was still queued.
        BackgroundJob dropped(std::move(*this));
        state_ = std::move(other.state_);
    }
    return *this;
}

bool BackgroundJob::Done() const {
    return state_ && state_->done;
}

void BackgroundJob::Wait() {
    if (!state_ || state_->done) return;
    Unqueue(state_.get());
    state_->Run();
}

bool BackgroundJob::WaitFor(double) {
    Wait();
    return valid();
}

void BackgroundJob::RunQueued(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto& q = Queue();
    while (!q.empty()) {
        State* s = q.front();
        q.pop_front();
        s->Run();
        // Checked after a job, so even a budget of 0 seconds runs one, and a long job can overrun
        // it.
        if (Clock::now() >= end) break;
    }
}

bool BackgroundJob::RunsBeside() {
    return false;
}

int BackgroundJob::Unfinished() {
    return unfinished;
}

}  // namespace engine
