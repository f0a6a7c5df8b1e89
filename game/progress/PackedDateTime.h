#pragma once
// The date-time text kept under "DAILY_REWARD": a signed 64-bit number whose bit 63 marks a local
// moment, bits 0-61 holding 100 ns ticks since 0001-01-01 in UTC.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Application.h"

namespace game {

struct PackedDateTime {
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_MINUTE = 600'000'000;
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;  // 1970-01-01 in ticks
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;       // 9999-12-31 23:59:59.9999999
    static constexpr uint64_t LOCAL_FLAG = uint64_t{1} << 63;
    static constexpr uint64_t UTC_FLAG = uint64_t{1} << 62;
    static constexpr uint64_t TICKS_MASK = UTC_FLAG - 1;

    // Local wall-clock ticks of a clock reading.
    static int64_t LocalTicks(const eng::WallClock& clock);
    // The text written for a local moment (its UTC ticks with bit 63 set).
    static std::string Write(int64_t localTicks, int32_t utcOffsetSeconds);
    // Reads the text back to local wall-clock ticks; the application gives the zone's offset at the
    // stored moment. Empty for text that is not a signed 64-bit number or not a possible date.
    static std::optional<int64_t> Read(const std::string& text, const eng::Application& app);
};

}  // namespace game
