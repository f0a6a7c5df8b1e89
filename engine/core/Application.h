#pragma once
// What the game asks of the platform it runs on: addresses, quitting, the data folder, clocks.

#include <cstdint>
#include <string>

namespace eng {

// A wall-clock reading: the local time's fields and the zone's offset from UTC at that moment.
struct WallClock {
    int64_t UnixSeconds = 0;  // seconds since 1970-01-01 00:00:00 UTC
    int32_t Nanoseconds = 0;  // within the second
    int32_t UtcOffsetSeconds = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual std::string PersistentDataPath() const = 0;
    // True when the game runs as in the engine's editor (a run flag on the desktop).
    virtual bool IsEditor() const = 0;
    virtual WallClock Now() const = 0;
    // UTC offset of the local zone at a given moment (for moments other than now).
    virtual int32_t UtcOffsetAt(int64_t unixSeconds) const = 0;
    virtual std::string PackageName() const = 0;
};

}  // namespace eng
