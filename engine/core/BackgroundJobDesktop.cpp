/*
 * Runs each job on a thread of its own, started in the constructor. Worker and owner share a heap
 * State: the worker sets done under the mutex and then signals, while Done and WaitFor read it
 * under the same mutex. Destroying or overwriting a job joins its thread first, so State outlives
 * the worker.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/BackgroundJob.h"

namespace engine {
namespace {
std::atomic<int> unfinished{0};
}

struct BackgroundJob::State {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};

void BackgroundJob::Free::operator()(State* s) const {
    delete s;
}

BackgroundJob::BackgroundJob(std::function<void()> work) : state_(new State) {
    ++unfinished;
    State* s = state_.get();
    // Captures the State pointer rather than this, so moving the job while its work runs leaves
    // the thread's pointer valid.
    s->thread = std::thread([s, work = std::move(work)] {
        work();
        {
            std::lock_guard lock(s->mutex);
            s->done = true;
        }
        --unfinished;
        s->finished.notify_all();
    });
}

BackgroundJob::~BackgroundJob() {
    Wait();
}

BackgroundJob::BackgroundJob(BackgroundJob&&) noexcept = default;

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
    if (this != &other) {
        Wait();
        state_ = std::move(other.state_);
    }
    return *this;
}

bool BackgroundJob::Done() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

void BackgroundJob::Wait() {
    // joinable is false after the first join, so a second Wait returns at once.
    if (state_ && state_->thread.joinable()) state_->thread.join();
}

bool BackgroundJob::WaitFor(double seconds) {
    if (!state_) return false;
    std::unique_lock lock(state_->mutex);
    return state_->finished.wait_for(lock, std::chrono::duration<double>(seconds),
                                     [&] { return state_->done; });
}

void BackgroundJob::RunQueued(double) {}

bool BackgroundJob::RunsBeside() {
    return true;
}

int BackgroundJob::Unfinished() {
    return unfinished.load();
}

}  // namespace engine
