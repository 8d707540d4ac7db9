#pragma once
// A list of C++ callbacks of a control (a button's click, a slider's new value). Callbacks
// may add or remove callbacks while it runs; added ones run from the next invocation.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a callback; the returned id removes it.
    int add(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void remove(int id) {
        for (auto& l : listeners_)
            if (l.first == id)
                l.second = nullptr; // compacted when not running
        compact();
    }
    void clear() {
        for (auto& l : listeners_)
            l.second = nullptr;
        compact();
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& l : listeners_)
            n += l.second ? 1 : 0;
        return n;
    }

    void invoke(Args... args) {
        ++running_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (listeners_[i].second) {
                Listener call = listeners_[i].second; // survives removal during the call
                call(args...);
            }
        --running_;
        compact();
    }

private:
    void compact() {
        if (running_ > 0)
            return;
        std::erase_if(listeners_, [](const auto& l) { return !l.second; });
    }
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    int running_ = 0;
};

} // namespace engine
