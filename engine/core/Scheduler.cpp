#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/ObjectTree.h"

namespace eng {
namespace {
// Game time is a sum of double frame steps: a timer due at this time but for their rounding is due.
constexpr double DOUBLE_ROUNDING_SLACK = 1e-9;
}  // namespace

void Scheduler::Invoke(uint64_t owner, double at, std::function<void()> fn) {
    _delayed.push_back({owner, at, std::move(fn)});
}

void Scheduler::StartRoutine(uint64_t owner, Routine routine, double now, uint64_t frame) {
    if (routine.Done()) return;
    double wait = routine.Resume();
    if (routine.Done()) return;
    _routines.push_back({owner, now + std::max(wait, 0.0), std::move(routine), wait <= 0, frame});
}

void Scheduler::Clear() {
    _delayed.clear();
    _routines.clear();
}

void Scheduler::Run(double now, uint64_t frame, const ObjectTree& objects) {
    RunRoutines(now, frame, objects);
    RunDelayedCalls(now, objects);
}

void Scheduler::RunRoutines(double now, uint64_t frame, const ObjectTree& objects) {
    // Each wait counts from the moment the previous one was due, so steps never drift. They run from
    // a list of their own, since a step may start further routines.
    std::vector<RunningRoutine> running;
    running.swap(_routines);
    auto ownerGone = [&](const RunningRoutine& r) { return r.Owner && !objects.IsAlive(r.Owner); };
    for (RunningRoutine& r : running) {
        while (!ownerGone(r) && !r.Body.Done()) {
            if (r.NextFrame) {
                if (r.HeldFrame == frame) break;
                r.NextFrame = false;
                r.At = now;  // the waits after it count from the frame it resumed in
            }
            if (r.At > now + DOUBLE_ROUNDING_SLACK) break;
            double wait = r.Body.Resume();
            if (wait > 0) {
                r.At += wait;
            } else {
                r.NextFrame = true;
                r.HeldFrame = frame;
            }
        }
    }
    std::erase_if(running, [&](const RunningRoutine& r) { return r.Body.Done() || ownerGone(r); });
    // Those started during this pass already ran to their first wait; they follow the older ones.
    for (RunningRoutine& r : _routines) running.push_back(std::move(r));
    _routines.swap(running);
}

void Scheduler::RunDelayedCalls(double now, const ObjectTree& objects) {
    std::vector<DelayedCall> due;
    for (auto it = _delayed.begin(); it != _delayed.end();) {
        if (it->Owner && !objects.IsAlive(it->Owner)) {
            it = _delayed.erase(it);
        } else if (it->At <= now + DOUBLE_ROUNDING_SLACK) {
            due.push_back(std::move(*it));
            it = _delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due)
        if (!call.Owner || objects.IsAlive(call.Owner)) call.Fn();
}

}  // namespace eng
