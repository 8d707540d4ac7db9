#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning Routine that waits
// with co_await:
//
//     engine::Routine Spawner::spawnWave() {
//         co_await engine::WaitSeconds{wave.TimeStart}; // scaled game seconds
//         while (...) { place(); co_await engine::NextFrame{}; }
//     }
//     startRoutine(spawnWave());
//
// Routines are resumed by the scene: NextFrame and WaitSeconds in the "routines" phase after
// Update, EndOfFrame after drawing. While the time scale is 0 (paused) no routine resumes.
// A routine ends when it returns, when it is stopped, or when its component is destroyed.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

using RoutineId = std::uint32_t;

enum class WaitKind { Running, NextFrame, Seconds, EndOfFrame };

struct RoutineWait {
    WaitKind kind = WaitKind::Running;
    float remaining = 0.0f;    ///< scaled seconds still to wait (Seconds only)
    long long sinceFrame = -1; ///< frame in which the wait began: never resumed in it
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }
    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

/// The frame counter the waits record; set by the scene each frame.
long long routineFrameNow();

namespace detail {
template <WaitKind K> struct WaitAwaiter {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait{K, seconds, routineFrameNow()};
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resume in the next frame.
struct NextFrame : detail::WaitAwaiter<WaitKind::NextFrame> {};
/// Resume after this many scaled seconds (at the first frame at or past the time).
struct WaitSeconds : detail::WaitAwaiter<WaitKind::Seconds> {
    explicit WaitSeconds(float s) { seconds = s; }
};
/// Resume at the end of this frame, after drawing.
struct EndOfFrame : detail::WaitAwaiter<WaitKind::EndOfFrame> {};

} // namespace engine
