#pragma once
// The world's timed things that are not tweens: delayed calls and routines, each bound to an owner
// object and dropped once it is gone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class ObjectTree;

class Scheduler {
public:
    // Owner 0 is no owner: the call or routine lives as long as the world.
    void Invoke(uint64_t owner, double at, std::function<void()> fn);
    // Runs the routine to its first wait now; `now` and `frame` are the world's game time and frame.
    void StartRoutine(uint64_t owner, Routine routine, double now, uint64_t frame);
    // Resumes the routines that are due and runs the calls that are due, in game time `now`.
    void Run(double now, uint64_t frame, const ObjectTree& objects);
    size_t PendingCount() const { return _delayed.size() + _routines.size(); }
    void Clear();

private:
    struct DelayedCall {
        uint64_t Owner;
        double At;
        std::function<void()> Fn;
    };
    struct RunningRoutine {
        uint64_t Owner;
        double At;
        Routine Body;
        // A wait of nothing means the next frame: held through the frame it was asked in.
        bool NextFrame = false;
        uint64_t HeldFrame = 0;
    };

    void RunRoutines(double now, uint64_t frame, const ObjectTree& objects);
    void RunDelayedCalls(double now, const ObjectTree& objects);

    std::vector<DelayedCall> _delayed;
    std::vector<RunningRoutine> _routines;
};

}  // namespace eng
