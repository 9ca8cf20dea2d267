#pragma once
// Stepped tasks as C++20 coroutines. A routine returns IEnumerator and waits with co_await:
//   co_await WaitForSeconds(0.1f);   scaled game time; never resumes in the frame it waited in
//   co_await WaitForSecondsRealtime(1);
//   co_await NextFrame();            the next frame, after Update
//   co_await WaitForEndOfFrame();    after rendering of this frame
//   co_await WaitForFixedUpdate();   the next fixed step, after physics
//   co_await WaitUntil([&]{ ... });  checked every frame after Update; a lambda that captures
//                                    by value goes into a named WaitAwaiter first (GCC 12 frees
//                                    such captures when the lambda is made inside co_await)
//   co_await OtherRoutine();         runs a nested routine to its end, starting at once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct CoroutineRecord;

class IEnumerator {
  public:
    struct promise_type {
        CoroutineRecord* record = nullptr;
        std::exception_ptr error;
        IEnumerator get_return_object() { return IEnumerator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    IEnumerator() = default;
    explicit IEnumerator(Handle h) : h_(h) {}
    IEnumerator(IEnumerator&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    IEnumerator& operator=(IEnumerator&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~IEnumerator() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

  private:
    Handle h_;
};

// Awaiting a routine runs it nested inside the awaiting one.
struct ChildAwaiter {
    IEnumerator child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(IEnumerator::Handle parent);
    void await_resume() const noexcept {}
};
inline ChildAwaiter operator co_await(IEnumerator&& routine) {
    return ChildAwaiter{std::move(routine)};
}

enum class WaitKind { None, Frame, Seconds, Realtime, EndOfFrame, FixedStep, Until, Child };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(IEnumerator::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitForSeconds(double s) {
    return {WaitKind::Seconds, s, {}};
}
inline WaitAwaiter WaitForSecondsRealtime(double s) {
    return {WaitKind::Realtime, s, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::Frame, 0, {}};
}
inline WaitAwaiter WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedStep, 0, {}};
}
// A condition that owns something (a lambda capturing a shared_ptr, say) must be named before the
// co_await: GCC 12 miscounts such a lambda made inside the co_await expression, and what it
// captured is freed early or never (AddressSanitizer sees both). Conditions that own nothing, such
// as [this] or [&flag], may be written in place.
template <class F>
WaitAwaiter WaitUntil(F&& p) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
        "name this condition before co_await (auto ready = [...]{...}; co_await WaitUntil(ready);)");
    return {WaitKind::Until, 0, std::function<bool()>(std::forward<F>(p))};
}
template <class F>
WaitAwaiter WaitWhile(F&& p) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name this condition before co_await (auto busy = [...]{...}; co_await WaitWhile(busy);)");
    return {WaitKind::Until, 0, [q = std::function<bool()>(std::forward<F>(p))] { return !q(); }};
}

// The handle StartCoroutine returns; empty when the routine finished in its first step.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const Coroutine&) const = default;

  private:
    uint64_t id_ = 0;
};

}  // namespace engine
