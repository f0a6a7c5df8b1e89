/*
 * Owns a coroutine's handle and steps it from wait to wait. Awaiting WaitForSeconds stores its
 * seconds in the promise and suspends, and Resume hands that number to the caller, which does the
 * timing. The body starts suspended, so the first Resume runs its opening step.
 */
#pragma once
// Timed routines as C++20 coroutines: `co_await WaitForSeconds{0.15f};` between steps.

#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace eng {

class Routine {
public:
    struct promise_type {
        double Wait = 0.0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so Done can ask it and Reset frees
        // it just once.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !_handle || _handle.done(); }
    // Runs to the next wait; returns the seconds it asked to wait.
    double Resume() {
        // Needs a routine that is not Done. Clearing the wait makes a step that runs to the end
        // return 0, not the previous wait.
        _handle.promise().Wait = 0.0;
        _handle.resume();
        return _handle.promise().Wait;
    }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    std::coroutine_handle<promise_type> _handle;
};

struct WaitForSeconds {
    double Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().Wait = Seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
