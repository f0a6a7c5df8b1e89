#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>

namespace eng {

HeadlessPlatform::HeadlessPlatform(std::string dataFolder, bool editor)
    : _dataFolder(std::move(dataFolder)), _editor(editor) {}

void HeadlessPlatform::SetWallClock(int64_t unixSeconds, int32_t utcOffsetSeconds) {
    _wallSeconds = static_cast<double>(unixSeconds);
    _baseOffset = utcOffsetSeconds;
    _transitions.clear();
}

void HeadlessPlatform::AddZoneTransition(int64_t fromUnixSeconds, int32_t offsetSeconds) {
    _transitions.emplace_back(fromUnixSeconds, offsetSeconds);
    std::sort(_transitions.begin(), _transitions.end());
}

int32_t HeadlessPlatform::UtcOffsetAt(int64_t unixSeconds) const {
    int32_t offset = _baseOffset;
    for (auto& [from, value] : _transitions)
        if (unixSeconds >= from) offset = value;
    return offset;
}

WallClock HeadlessPlatform::Now() const {
    WallClock clock;
    double whole = std::floor(_wallSeconds);
    clock.UnixSeconds = static_cast<int64_t>(whole);
    clock.Nanoseconds = static_cast<int32_t>((_wallSeconds - whole) * 1e9);
    clock.UtcOffsetSeconds = UtcOffsetAt(clock.UnixSeconds);
    return clock;
}

void HeadlessPlatform::Step(World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!PumpEvents(world)) return;
        double dt = FrameDelta();
        world.Tick(dt);
        _wallSeconds += dt;
        Present(world);
    }
}

}  // namespace eng
