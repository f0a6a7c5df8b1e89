#pragma once
// A platform runs the frame loop's outside world: it feeds input into the world, keeps the clocks,
// and offers the application services (addresses, quitting, data folder).

#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace eng {

class Platform : public Application {
public:
    // Moves this frame's platform events into the world's queues; false once the platform wants to stop.
    virtual bool PumpEvents(World& world) = 0;
    // Seconds of the frame about to be run.
    virtual double FrameDelta() = 0;
    // Shows the frame (draws it, on a platform with a screen).
    virtual void Present(World& world) = 0;
    virtual bool QuitRequested() const = 0;
    virtual const char* Name() const = 0;
    // True where every run must come out the same on any machine (tests, the driver): work the game
    // could leave to another thread is waited for at a fixed frame instead.
    virtual bool Repeatable() const { return false; }
};

}  // namespace eng
