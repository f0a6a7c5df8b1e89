/*
 * Answers plug-in calls on the desktop by changing a few fields, chiefly which single overlay is
 * showing. Calls by name arrive through a ManagerObject at InstanceCall, while the player's
 * choices come in through the public close and answer methods. A video runs from its request
 * through the countdown in OnFrame to EndVideo, which reports the result. Analytics events take a
 * separate path and end as JSON lines appended to a file.
 */
#include "engine/bridge/DesktopNativeManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/bridge/PluginRegistry.h"
#include "engine/bridge/StorePage.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Passes its own context along with each call, so the manager knows which instance asked. The
// shared pointer keeps the manager alive for as long as such an object exists.
class ManagerObject : public PluginObject {
public:
    ManagerObject(std::shared_ptr<DesktopNativeManager> owner, std::shared_ptr<PluginContext> context)
        : _owner(std::move(owner)), _context(std::move(context)) {}
    bool Call(const std::string& method, const std::vector<std::string>& args) override {
        return _owner->InstanceCall(_context, method, args);
    }

private:
    std::shared_ptr<DesktopNativeManager> _owner;
    std::shared_ptr<PluginContext> _context;
};

// Local time with its zone offset, e.g. "2027-01-01T09:30:00+02:00".
std::string FormatLocalTime(const WallClock& clock) {
    // With the offset added first, gmtime_r yields the clock's local fields without consulting the
    // machine's own time zone.
    std::time_t local = static_cast<std::time_t>(clock.UnixSeconds + clock.UtcOffsetSeconds);
    std::tm fields{};
    gmtime_r(&local, &fields);
    int offset = clock.UtcOffsetSeconds;
    // The sign is taken before the offset is made positive, so both parts print without a minus.
    // For -12600 the hours are 12600 / 3600 = 3 and the minutes 210 % 60 = 30, giving "-03:30".
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char text[96];  // room for any int fields, so the format can never be cut short
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, sign,
                  offset / 3600, offset / 60 % 60);
    return text;
}

}  // namespace

const char* DesktopNativeManager::OverlayName(Overlay overlay) {
    switch (overlay) {
        case Overlay::None:
            return "None";
        case Overlay::Interstitial:
            return "Interstitial";
        case Overlay::Video:
            return "Video";
        case Overlay::RatePrompt:
            return "RatePrompt";
    }
    return "None";
}

DesktopNativeManager::DesktopNativeManager(Application& app, std::string receiverObject)
    : _app(app), _receiverObject(std::move(receiverObject)) {}

std::shared_ptr<DesktopNativeManager> DesktopNativeManager::Install(PluginRegistry& registry,
                                                                    Application& app) {
    auto manager = std::make_shared<DesktopNativeManager>(app);
    registry.Register(native_manager::CLASS_NAME, manager);
    return manager;
}

// Empty when there is no data folder, which ReportEvent takes as having nowhere to write.
std::filesystem::path DesktopNativeManager::AnalyticsPath() const {
    std::string folder = _app.PersistentDataPath();
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / ANALYTICS_FILE;
}

bool DesktopNativeManager::CloseInterstitial() {
    if (_showing != Overlay::Interstitial) return false;
    _showing = Overlay::None;
    return true;
}

bool DesktopNativeManager::FinishVideo() {
    if (_showing != Overlay::Video) return false;
    EndVideo(native_manager::VIDEO_WATCHED);
    return true;
}

bool DesktopNativeManager::CloseVideoEarly() {
    if (_showing != Overlay::Video) return false;
    EndVideo(native_manager::VIDEO_NOT_WATCHED);
    return true;
}

bool DesktopNativeManager::AnswerRate(bool rate) {
    if (_showing != Overlay::RatePrompt) return false;
    _showing = Overlay::None;
    if (rate) OpenOwnStorePage(_app);
    return true;
}

// shared_from_this needs a manager already owned by a shared_ptr, as Install creates it; otherwise
// it throws std::bad_weak_ptr.
std::shared_ptr<PluginObject> DesktopNativeManager::New(std::shared_ptr<PluginContext> context) {
    return std::make_shared<ManagerObject>(shared_from_this(), std::move(context));
}

// No value, rather than false, tells the bridge that the method is unknown, so that it logs an
// error.
std::optional<bool> DesktopNativeManager::CallStaticBool(const std::string& method) {
    if (method == native_manager::CAN_SHOW_VIDEO_ADS) return _videoReady;
    return std::nullopt;
}

// With the default 5 seconds and frames of 0.5, the tenth frame brings the rest to 0 and the video
// is reported as watched.
void DesktopNativeManager::OnFrame(double unscaledSeconds) {
    if (_showing != Overlay::Video) return;
    _videoLeft -= unscaledSeconds;
    if (_videoLeft <= 0.0) FinishVideo();
}

// False means an unknown method or a wrong number of arguments, which JavaObject::CallWith logs. A
// known call that changes nothing, such as a video request when none is ready, still returns true.
bool DesktopNativeManager::InstanceCall(const std::shared_ptr<PluginContext>& context,
                                        const std::string& method, const std::vector<std::string>& args) {
    namespace nm = native_manager;
    if (method == nm::REPORT_EVENT) {
        if (args.size() != 1) return false;
        ReportEvent(args.front());
        return true;
    }
    if (!args.empty()) return false;
    if (method == nm::SHOW_INTERSTITIAL_ADS) {
        Show(Overlay::Interstitial);
    } else if (method == nm::SHOW_VIDEO_ADS) {
        // Leaving before the lines below keeps a running video's countdown and context; a second
        // request would otherwise restart the clock and take over the report.
        if (!_videoReady || _showing == Overlay::Video) return true;
        Show(Overlay::Video);
        _videoLeft = _videoSeconds;
        _videoContext = context;
    } else if (method == nm::SHOW_RATE_POPUP) {
        Show(Overlay::RatePrompt);
    } else if (method == nm::SHOW_BANNER_ADS) {
        _bannerShown = true;
    } else if (method == nm::HIDE_BANNER_ADS) {
        _bannerShown = false;
    } else {
        return false;
    }
    return true;
}

void DesktopNativeManager::Show(Overlay overlay) {
    if (_showing == Overlay::Video) return;  // a video is only ended by its end or by the player
    _showing = overlay;
}

// The state is cleared before the message goes out, and the exchange empties _videoContext, so
// each video reports at most once and its context is not held on to.
void DesktopNativeManager::EndVideo(const char* result) {
    _showing = Overlay::None;
    _videoLeft = 0.0;
    if (auto context = std::exchange(_videoContext, nullptr))
        context->SendMessage(_receiverObject, native_manager::VIDEO_COMPLETE_MESSAGE, result);
}

void DesktopNativeManager::ReportEvent(const std::string& name) {
    if (!_analyticsWritten) {
        Log::Info("Analytics event '" + name + "' (not written)");
        return;
    }
    std::filesystem::path path = AnalyticsPath();
    if (path.empty()) {
        Log::Error("Analytics event '" + name + "' not written: no data folder");
        return;
    }
    // The error is not checked here, because a missing folder makes fopen fail below, and that is
    // logged with its reason.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);

    nlohmann::json line = {{"event", name}, {"time", FormatLocalTime(_app.Now())}};
    // Replace, not throw, on text that is not UTF-8: an event name must never stop the game.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        Log::Error("Analytics event '" + name + "' not written to " + path.string() + ": " +
                   std::strerror(errno));
        return;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The flush comes first in the expression so that it runs even after a short write. Buffered
    // bytes may reach the disk only here, so a full disk can show up now rather than in fwrite.
    ok = std::fflush(file) == 0 && ok;
    int error = errno;
    // Closing also comes before the test of ok, so the file is closed whatever failed earlier.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        Log::Error("Analytics event '" + name + "' not fully written to " + path.string() + ": " +
                   std::strerror(error));
}

}  // namespace eng
