#pragma once
// Work that may leave the main thread: decoding, loading, a blocking request. On a desktop each
// job runs on a thread of its own from the moment it is made. The browser build has no threads
// (any static host serves it only without them), so there a job waits in a queue that the frame
// loop works through a slice at a time (RunQueued): the frame keeps its beat, and the job's
// result comes a frame or more later, as on a desktop. Results are taken on the main thread.
// A job's work must not touch what the main thread changes meanwhile; hand it copies.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class BackgroundJob {
  public:
    BackgroundJob() = default;
    explicit BackgroundJob(std::function<void()> work);
    // Waits for work that has started; work still queued is dropped.
    ~BackgroundJob();
    BackgroundJob(BackgroundJob&&) noexcept;
    BackgroundJob& operator=(BackgroundJob&&) noexcept;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool valid() const { return state_ != nullptr; }
    // The work has finished (never blocks).
    bool Done() const;
    // Until the work has finished; in the browser, work still queued runs now, here.
    void Wait();
    // As Wait, for at most `seconds` where the work runs elsewhere; true once it has finished.
    bool WaitFor(double seconds);

    // The frame loop's slice: queued jobs run, oldest first, until `seconds` are spent (at least
    // one runs when any waits). Nothing to do where jobs have threads of their own.
    static void RunQueued(double seconds);
    // Jobs made and not yet finished.
    static int Unfinished();
    // True where a job runs beside the main thread (a desktop), so one may wait for the main
    // thread, or run for as long as its owner lives; false where jobs share the main thread.
    static bool RunsBeside();

    struct State;

  private:
    struct Free {
        void operator()(State* s) const;
    };
    std::unique_ptr<State, Free> state_;
};

// A job with a result: Ready() polls, Take() waits (or, in the browser, runs it now) and hands
// the result over once.
template <class T>
class Background {
  public:
    Background() = default;
    explicit Background(std::function<T()> work)
        : result_(std::make_shared<std::optional<T>>()),
          job_([r = result_, work = std::move(work)] { r->emplace(work()); }) {}

    bool valid() const { return job_.valid(); }
    bool Ready() const { return job_.valid() && job_.Done(); }
    bool WaitFor(double seconds) { return job_.WaitFor(seconds); }
    T Take() {
        job_.Wait();
        T out = std::move(**result_);
        job_ = BackgroundJob();
        result_.reset();
        return out;
    }

  private:
    // Shared with the work, so a result written late never lands in a moved-from object.
    std::shared_ptr<std::optional<T>> result_;
    BackgroundJob job_;
};

}  // namespace engine
