/*
 * Converts local time in 100-nanosecond ticks to and from decimal text holding one 64-bit number:
 * UTC ticks combined with LOCAL_FLAG. Write subtracts the offset and Read adds the one in force at
 * that moment on the reading device.
 */
#include "game/progress/PackedDateTime.h"

#include <charconv>

namespace game {

int64_t PackedDateTime::LocalTicks(const eng::WallClock& clock) {
    return UNIX_EPOCH_TICKS + (clock.UnixSeconds + clock.UtcOffsetSeconds) * TICKS_PER_SECOND +
           clock.Nanoseconds / 100;
}

std::string PackedDateTime::Write(int64_t localTicks, int32_t utcOffsetSeconds) {
    int64_t ticks = localTicks - static_cast<int64_t>(utcOffsetSeconds) * TICKS_PER_SECOND;
    if (ticks < 0) ticks += static_cast<int64_t>(UTC_FLAG);
    uint64_t packed = static_cast<uint64_t>(ticks) | LOCAL_FLAG;
    return std::to_string(static_cast<int64_t>(packed));
}

std::optional<int64_t> PackedDateTime::Read(const std::string& text, const eng::Application& app) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12a" stops before the end and is rejected, as is a value
    // beyond 64 bits.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    uint64_t bits = static_cast<uint64_t>(value);
    int64_t ticks = static_cast<int64_t>(bits & TICKS_MASK);
    if (ticks > MAX_TICKS) return std::nullopt;
    // Without the flag the ticks are returned as they stand, with no offset added.
    if (!(bits & LOCAL_FLAG)) return ticks;
    int64_t unixSeconds = (ticks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
    int64_t local = ticks + static_cast<int64_t>(app.UtcOffsetAt(unixSeconds)) * TICKS_PER_SECOND;
    // Adding the offset can push a valid UTC value past either end of the range.
    if (local < 0 || local > MAX_TICKS) return std::nullopt;
    return local;
}

}  // namespace game
