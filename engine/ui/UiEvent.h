#pragma once
// A list of C++ callbacks of a control (a button's click, a slider's new value). Callbacks
// may add or remove callbacks while it runs (added ones run from the next invocation), and
// may even destroy the control that owns the list: the listeners live in a shared block
// that the running invocation keeps alive.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() : state_(std::make_shared<State>()) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    /// Adds a callback; the returned id removes it.
    int add(Listener listener) {
        state_->listeners.push_back({state_->nextId, std::move(listener)});
        return state_->nextId++;
    }
    void remove(int id) {
        for (auto& l : state_->listeners)
            if (l.first == id)
                l.second = nullptr; // compacted when not running
        compact(*state_);
    }
    void clear() {
        for (auto& l : state_->listeners)
            l.second = nullptr;
        compact(*state_);
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& l : state_->listeners)
            n += l.second ? 1 : 0;
        return n;
    }

    /// Runs every callback in the order they were added.
    void invoke(Args... args) {
        const std::shared_ptr<State> keep = state_; // survives the owner's destruction
        ++keep->running;
        const std::size_t count = keep->listeners.size();
        for (std::size_t i = 0; i < count; ++i)
            if (keep->listeners[i].second) {
                Listener call = keep->listeners[i].second; // survives removal during the call
                call(args...);
            }
        --keep->running;
        compact(*keep);
    }

private:
    struct State {
        std::vector<std::pair<int, Listener>> listeners;
        int nextId = 1;
        int running = 0;
    };
    static void compact(State& s) {
        if (s.running > 0)
            return;
        std::erase_if(s.listeners, [](const auto& l) { return !l.second; });
    }
    std::shared_ptr<State> state_;
};

} // namespace engine
