/*
 * Runs a world without a screen and derives its wall time from the frames that ran, not from the
 * machine's clock. Step ticks the world and only then moves the clock, so a tick reads the time at
 * its own start. Now combines that time with the zone rules. Frames already counted are folded
 * into the base before the frame length changes or the base is shifted.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/WallClockNow.h"

namespace eng {

namespace {
constexpr int64_t NANOS_PER_SECOND = 1000000000LL;
int64_t ToNanos(double seconds) {
    return std::llround(seconds * static_cast<double>(NANOS_PER_SECOND));
}
}  // namespace

HeadlessPlatform::HeadlessPlatform(std::string dataFolder, bool editor)
    : _dataFolder(std::move(dataFolder)), _editor(editor) {}

bool HeadlessPlatform::WallClockHolds(double unixSeconds) {
    return std::isfinite(unixSeconds) && std::fabs(unixSeconds) <= static_cast<double>(MAX_WALL_SECONDS);
}

bool HeadlessPlatform::SetWallClock(int64_t unixSeconds, int32_t utcOffsetSeconds) {
    // The limit also keeps the product below in range: 9,000,000,000 s is 9.0e18 ns, and 64 bits
    // hold about 9.22e18.
    if (unixSeconds > MAX_WALL_SECONDS || unixSeconds < -MAX_WALL_SECONDS) return false;
    _wallBaseNanos = unixSeconds * NANOS_PER_SECOND;
    _wallFrames = 0;
    _baseOffset = utcOffsetSeconds;
    // Zone rules go with the old clock, so add transitions after setting it.
    _transitions.clear();
    return true;
}

void HeadlessPlatform::AddZoneTransition(int64_t fromUnixSeconds, int32_t offsetSeconds) {
    _transitions.emplace_back(fromUnixSeconds, offsetSeconds);
    // UtcOffsetAt lets the last rule that has begun win, so the rules must stay in time order.
    std::sort(_transitions.begin(), _transitions.end());
}

int32_t HeadlessPlatform::UtcOffsetAt(int64_t unixSeconds) const {
    int32_t offset = _baseOffset;
    for (auto& [from, value] : _transitions)
        if (unixSeconds >= from) offset = value;
    return offset;
}

int64_t HeadlessPlatform::WallNanos() const {
    // Rounding once over the whole count matters: a 1/60 s frame rounded by itself is 16,666,667
    // ns, and 216,000 of them would put an hour 72,000 ns ahead.
    return _wallBaseNanos + ToNanos(static_cast<double>(_wallFrames) * _frameSeconds);
}

void HeadlessPlatform::FoldFrames() {
    _wallBaseNanos = WallNanos();
    _wallFrames = 0;
}

void HeadlessPlatform::SetFrameSeconds(double seconds) {
    // Without this, frames already run would be revalued: 60 frames of 1/60 s would turn from 1 s
    // into 2 s at a new length of 1/30 s.
    FoldFrames();
    _frameSeconds = seconds;
}

bool HeadlessPlatform::AdvanceWallClock(double seconds) {
    double now = static_cast<double>(WallNanos()) / static_cast<double>(NANOS_PER_SECOND);
    if (!WallClockHolds(seconds) || !WallClockHolds(now + seconds)) return false;
    FoldFrames();
    _wallBaseNanos += ToNanos(seconds);
    return true;
}

WallClock HeadlessPlatform::Now() const {
    WallClock clock = WallClockFromUnixNanos(WallNanos());
    clock.UtcOffsetSeconds = UtcOffsetAt(clock.UnixSeconds);
    return clock;
}

void HeadlessPlatform::Step(World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!PumpEvents(world)) return;
        double dt = FrameDelta();
        world.Tick(dt);
        if (dt == _frameSeconds) {
            ++_wallFrames;
        } else {
            // The frame length changed during the tick, so this frame goes into the base with the
            // length it was ticked with.
            FoldFrames();
            _wallBaseNanos += ToNanos(dt);
        }
        Present(world);
        if (_quit) {
            CloseRun(world);
            return;
        }
    }
}

void HeadlessPlatform::CloseRun(World& world) {
    if (_closed) return;
    _closed = true;
    // Quitting is going away: the game saves what it saves on a trip to the background, unless it
    // is there already.
    if (!world.InBackground()) world.SendPause(true);
}

}  // namespace eng
