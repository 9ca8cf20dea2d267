#pragma once
// A callback event as callers hand it to the ads services: a list of listeners without arguments.
// A default-constructed event is "none" (not set); copies share one listener list, so an event
// stored by an adapter sees listeners added later by its owner.
#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Pellux::Services {

class CallbackEvent {
  public:
    CallbackEvent() = default;
    CallbackEvent(std::nullptr_t) {}
    template <class F>
    requires std::invocable<F&> &&(!std::same_as<std::decay_t<F>, CallbackEvent>)CallbackEvent(F fn)
        : listeners_(std::make_shared<std::vector<std::function<void()>>>()) {
        listeners_->emplace_back(std::move(fn));
    }
    // A set event without listeners (invoking it does nothing, but it counts as given).
    static CallbackEvent Empty() {
        CallbackEvent e;
        e.listeners_ = std::make_shared<std::vector<std::function<void()>>>();
        return e;
    }

    void AddListener(std::function<void()> fn) {
        if (!listeners_) listeners_ = std::make_shared<std::vector<std::function<void()>>>();
        listeners_->push_back(std::move(fn));
    }
    // Calls every listener in order; a listener added while invoking waits for the next call.
    void Invoke() const {
        if (!listeners_) return;
        auto copy = *listeners_;
        for (auto& fn : copy)
            if (fn) fn();
    }
    explicit operator bool() const { return listeners_ != nullptr; }

  private:
    std::shared_ptr<std::vector<std::function<void()>>> listeners_;
};

}  // namespace Pellux::Services
