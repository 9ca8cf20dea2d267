#pragma once
// A multicast callback as the bridge raises it: subscribers are called in the order they came.
// Subscribe hands back a token so a subscriber that goes away (a panel destroyed with its scene)
// can take itself off.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Pellux::Bridge {

template <class... Args>
class MulticastAction {
  public:
    using Token = uint64_t;

    Token Subscribe(std::function<void(Args...)> fn) {
        Token t = ++last_;
        subscribers_.emplace_back(t, std::move(fn));
        return t;
    }
    void Unsubscribe(Token t) {
        std::erase_if(subscribers_, [t](const auto& s) { return s.first == t; });
    }
    bool HasSubscribers() const { return !subscribers_.empty(); }
    size_t Count() const { return subscribers_.size(); }
    // A subscriber may unsubscribe (or add another) while being called: the call runs on a copy.
    void Invoke(Args... args) const {
        auto copy = subscribers_;
        for (auto& s : copy)
            if (s.second) s.second(args...);
    }

  private:
    std::vector<std::pair<Token, std::function<void(Args...)>>> subscribers_;
    Token last_ = 0;
};

}  // namespace Pellux::Bridge
