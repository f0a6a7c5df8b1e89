#include "engine/platform/sdl/FramePacer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr double MAX_FRAME_SECONDS = 0.1;    // a long stall (a drag of the window) is not a huge step
constexpr int SWAP_CHECK_FRAMES = 30;        // frames watched to learn whether the swap really waits
constexpr size_t MAX_TIMED_FRAMES = 100000;  // frame times kept for the summary of a timed run

}  // namespace

void FramePacer::Start(bool pacedBySwap) {
    // When the swap cannot wait for the display, frames are paced by sleeping.
    _paceBySleep = !pacedBySwap;
    _swapChecks = 0;
    _swapSeconds = 0.0;
    _lastCounter = SDL_GetPerformanceCounter();
    _frameStart = _lastCounter;
}

double FramePacer::FrameDelta(bool fixedStep, int targetFps) {
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - _lastCounter) / double(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    if (fixedStep) return 1.0 / targetFps;
    return std::clamp(seconds, 0.0, MAX_FRAME_SECONDS);
}

void FramePacer::Presented(bool timed) {
    // A run of a set length is a measurement: keep each frame's time, from one present to the next.
    uint64_t presentedAt = SDL_GetPerformanceCounter();
    if (timed && _presented > 0 && _frameSeconds.size() < MAX_TIMED_FRAMES)
        _frameSeconds.push_back(double(presentedAt - _lastPresent) / double(SDL_GetPerformanceFrequency()));
    _lastPresent = presentedAt;
    ++_presented;
}

void FramePacer::Pace(int targetFps, bool drawing, bool fixedStep) {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    double sinceLast = double(now - _frameStart) / double(frequency);
    // A swap that claims to wait for the display but returns at once (no display, a virtual one, a
    // driver that ignores it) is found out over the first frames and replaced by sleeping.
    if (!_paceBySleep && drawing && _swapChecks < SWAP_CHECK_FRAMES) {
        _swapSeconds += sinceLast;
        if (++_swapChecks == SWAP_CHECK_FRAMES && _swapSeconds / SWAP_CHECK_FRAMES < 0.6 / targetFps) {
            _paceBySleep = true;
            Log::Info("The buffer swap does not wait for the display; pacing frames by sleeping");
        }
    }
    bool sleep = _paceBySleep || !drawing;
    if (fixedStep || !sleep) {
        _frameStart = now;
        return;
    }
    double period = 1.0 / std::max(targetFps, 1);
    double wait = period - sinceLast;
    if (wait > 0.0) {
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        // The last part of the wait by spinning, since a sleep can overshoot by a millisecond.
        uint64_t deadline = _frameStart + static_cast<uint64_t>(period * double(frequency));
        while (SDL_GetPerformanceCounter() < deadline) {
        }
        _frameStart = deadline;
    } else {
        _frameStart = now;
    }
}

void FramePacer::LogSummary() const {
    if (_frameSeconds.size() < 2) return;
    std::vector<double> sorted = _frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    auto ms = [&](double q) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", sorted[size_t(q * double(sorted.size() - 1))] * 1000.0);
        return std::string(text);
    };
    Log::Info("Frame times over " + std::to_string(sorted.size()) + " frames: median " + ms(0.5) +
              " ms, 95th percentile " + ms(0.95) + " ms");
}

}  // namespace eng
