#pragma once
// A list of listeners that a control calls when something happens to it
// (a click, a new slider value). Layouts add listeners that call a named
// handler of a component; code adds its own with AddListener.

#include <functional>
#include <vector>

namespace rt {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Calls every listener in the order added. A listener may add others;
    // they are first called the next time.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& l : copy) l(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace rt
