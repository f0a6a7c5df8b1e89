#pragma once
// The platform without a screen: fixed 1/60 s steps, scripted pointer and keys, a settable wall
// clock, and a record of the addresses opened and of the quit request.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    explicit HeadlessPlatform(std::string dataFolder = {}, bool editor = false);

    // Application.
    void OpenURL(const std::string& url) override { _urls.push_back(url); }
    void Quit() override { _quit = true; }
    std::string PersistentDataPath() const override { return _dataFolder; }
    bool IsEditor() const override { return _editor; }
    WallClock Now() const override;
    int32_t UtcOffsetAt(int64_t unixSeconds) const override;
    std::string PackageName() const override { return _packageName; }

    // Platform.
    bool PumpEvents(World&) override { return !_quit; }
    double FrameDelta() override { return _frameSeconds; }
    void Present(World&) override {}
    bool QuitRequested() const override { return _quit; }
    const char* Name() const override { return "headless"; }
    bool Repeatable() const override { return true; }

    // Script controls.
    void SetEditor(bool editor) { _editor = editor; }
    void SetFrameSeconds(double seconds);
    // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970. It takes moments
    // up to this far from 1970 (October 1684 to March 2255), keeping some years of frames in hand.
    static constexpr int64_t MAX_WALL_SECONDS = 9'000'000'000LL;
    static bool WallClockHolds(double unixSeconds);
    // Local wall clock: the moment in UTC seconds and the zone's offset. Time advances with frames.
    // False, and the clock unchanged, for a moment it cannot hold.
    bool SetWallClock(int64_t unixSeconds, int32_t utcOffsetSeconds);
    bool AdvanceWallClock(double seconds);
    // A zone rule: from `fromUnixSeconds` on the offset is `offsetSeconds` (for daylight-saving tests).
    void AddZoneTransition(int64_t fromUnixSeconds, int32_t offsetSeconds);
    // The store's name for the app (the platform knows none of its own).
    void SetPackageName(std::string name) { _packageName = std::move(name); }

    // Runs n frames of the world, advancing the wall clock with them. A frame in which the game asks
    // to quit ends the run with CloseRun.
    void Step(World& world, int frames = 1);
    // The end of the run: the last pause, as the desktop sends when its window goes. Once only.
    void CloseRun(World& world);

    const std::vector<std::string>& OpenedUrls() const { return _urls; }
    bool Quitted() const { return _quit; }

private:
    // The wall clock is a whole-nanosecond base plus a count of frames of the current length, so an
    // hour of 1/60 s frames lands exactly on the hour instead of gathering rounding errors.
    int64_t WallNanos() const;
    void FoldFrames();

    std::string _dataFolder;
    bool _editor;
    bool _quit = false;
    bool _closed = false;
    double _frameSeconds = FRAME_SECONDS;
    int64_t _wallBaseNanos = 1798761600LL * 1000000000LL;  // 2027-01-01 00:00:00 UTC, for repeatable runs
    int64_t _wallFrames = 0;
    int32_t _baseOffset = 0;
    std::vector<std::pair<int64_t, int32_t>> _transitions;
    std::vector<std::string> _urls;
    std::string _packageName;  // none until the app names itself
};

}  // namespace eng
