#pragma once
// Turning a count of nanoseconds since 1970 into a WallClock, shared by every platform; each
// platform fills in its own zone offset.

#include <chrono>
#include <cstdint>

#include "engine/core/Application.h"

namespace eng {

// Whole seconds and the nanoseconds within, rounded toward the past so that moments before 1970
// still keep 0 <= Nanoseconds < one second.
inline WallClock WallClockFromUnixNanos(int64_t unixNanos) {
    constexpr int64_t nanosPerSecond = 1000000000;
    int64_t seconds = unixNanos / nanosPerSecond;
    int64_t within = unixNanos % nanosPerSecond;
    if (within < 0) {
        within += nanosPerSecond;
        --seconds;
    }
    WallClock clock;
    clock.UnixSeconds = seconds;
    clock.Nanoseconds = static_cast<int32_t>(within);
    return clock;
}

// The system clock's reading now, without the zone offset.
inline WallClock SystemWallClock() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return WallClockFromUnixNanos(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

}  // namespace eng
