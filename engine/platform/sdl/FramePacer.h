#pragma once
// The desktop loop's clock: each frame's time step, the wait that holds frames to the target rate when
// the swap does not, and the frame times of a run of a set length.

#include <cstdint>
#include <vector>

namespace eng {

class FramePacer {
public:
    // A window opened: the clock starts now; `pacedBySwap` when the swap says it waits for the display.
    void Start(bool pacedBySwap);

    // Seconds since the last call, clamped so a long stall is not a huge step; with a fixed step, one
    // frame of the target rate.
    double FrameDelta(bool fixedStep, int targetFps);
    // A frame was shown; with `timed`, its time since the one before is kept.
    void Presented(bool timed);
    // A frame that drew nothing still counts.
    void Skipped() { ++_presented; }
    int PresentedFrames() const { return _presented; }
    // Waits out the rest of the frame when nothing else does (the swap, a fixed step); `drawing` when
    // this frame was drawn and swapped.
    void Pace(int targetFps, bool drawing, bool fixedStep);
    // Logs the median and 95th percentile of the frame times kept, when there are enough.
    void LogSummary() const;

private:
    uint64_t _lastCounter = 0;
    uint64_t _frameStart = 0;
    bool _paceBySleep = true;
    int _swapChecks = 0;
    double _swapSeconds = 0.0;
    int _presented = 0;
    uint64_t _lastPresent = 0;
    std::vector<double> _frameSeconds;  // of a timed run: the time of each frame after the first
};

}  // namespace eng
