/*
 * Plays the part of the native ads, rating and analytics plug-in on the desktop. Calls arrive
 * through a ManagerObject at InstanceCall, which checks each request for an overlay against a
 * veto, shows it if there is none, and records the decision as a line of JSON. One overlay shows
 * at a time, and OnFrame drives the play clock that the advert gaps and the video's end depend on.
 * The cleared level and the rating answer are kept in a small state file, loaded on first need and
 * before any save.
 */
#include "game/services/DesktopNativeManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/bridge/PluginRegistry.h"
#include "engine/bridge/StorePage.h"
#include "engine/core/Application.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace game {

using eng::Application;
using eng::Log;
using eng::PluginContext;
using eng::PluginObject;
using eng::PluginRegistry;
using eng::WallClock;

namespace {

// The object the game holds: it forwards each call together with the context it was made with. Its
// shared pointer keeps the manager alive for as long as the object exists.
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
    // The offset is added first and the sum is read as UTC, so the fields come out in the clock's
    // zone and not in the one set on the machine.
    std::time_t local = static_cast<std::time_t>(clock.UnixSeconds + clock.UtcOffsetSeconds);
    std::tm fields{};
    gmtime_r(&local, &fields);
    int offset = clock.UtcOffsetSeconds;
    char sign = offset < 0 ? '-' : '+';
    // The sign is written on its own, so the division works on a positive number: -5400 gives '-',
    // 5400 / 3600 = 1 and 5400 / 60 % 60 = 30, hence "-01:30".
    if (offset < 0) offset = -offset;
    char text[96];  // room for any int fields, so the format can never be cut short
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, sign,
                  offset / 3600, offset / 60 % 60);
    return text;
}

// The stage in a "CLEAR_LEVEL_{stage}" event, or -1 for any other event.
int ClearedStage(const std::string& event) {
    std::string prefix = native_manager::CLEAR_LEVEL_EVENT;
    // One to nine characters must follow the prefix, so the largest stage is 999999999 and neither
    // the sum below nor stage + 1 can overflow an int. compare gives nonzero when the prefix
    // differs.
    if (event.size() <= prefix.size() || event.size() > prefix.size() + 9 ||
        event.compare(0, prefix.size(), prefix))
        return -1;
    int stage = 0;
    for (size_t i = prefix.size(); i < event.size(); ++i) {
        if (event[i] < '0' || event[i] > '9') return -1;
        stage = stage * 10 + (event[i] - '0');
    }
    return stage;
}

std::string Dump(const nlohmann::json& json) {
    // Replace, not throw, on text that is not UTF-8: an event name must never stop the game.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

const char* DesktopNativeManager::RateAnswerName(RateAnswer answer) {
    switch (answer) {
        case RateAnswer::Rate:
            return "Rate";
        case RateAnswer::NoThanks:
            return "No Thanks !";
        case RateAnswer::Later:
            return "Later";
    }
    // Reached only by a value outside the enum.
    return "Later";
}

// Gives the first reason against an advert, or an empty string when it may show. An unset time
// means that no such event has happened yet and passes its check. The gap itself is enough: with a
// gap of 60, 59.9 s is refused and reported as "59 s ago", while 60 s passes.
std::string DesktopNativeManager::InterstitialVeto(const PluginRestraint& restraint, int clearedLevel,
                                                   std::optional<double> sinceAdvert,
                                                   std::optional<double> sinceVideo) {
    if (clearedLevel < restraint.InterstitialFirstLevel)
        return "level " + std::to_string(restraint.InterstitialFirstLevel) + " not cleared yet";
    if (sinceAdvert && *sinceAdvert < restraint.InterstitialGapSeconds)
        return "an advert " + std::to_string(static_cast<int>(*sinceAdvert)) + " s ago";
    if (sinceVideo && *sinceVideo < restraint.InterstitialAfterVideoSeconds)
        return "a rewarded video " + std::to_string(static_cast<int>(*sinceVideo)) + " s ago";
    return {};
}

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
    // It must be owned by a shared_ptr, because New calls shared_from_this.
    auto manager = std::make_shared<DesktopNativeManager>(app);
    registry.Register(native_manager::CLASS_NAME, manager);
    return manager;
}

std::filesystem::path DesktopNativeManager::AnalyticsPath() const {
    std::string folder = _app.PersistentDataPath();
    // Without a data folder the path is empty, which WriteAnalytics takes as a sign to give up.
    // Joining the file name to an empty folder would point into the working directory instead.
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / ANALYTICS_FILE;
}

bool DesktopNativeManager::CloseInterstitial() {
    if (_showing != Overlay::Interstitial) return false;
    _showing = Overlay::None;
    return true;
}

// Ends the video as watched, whether called from outside or by OnFrame when the time is up. The
// result is false, and no message is sent, when no video is showing.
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

// Takes the answer only while the prompt is up, so one prompt is answered once. Rate and No Thanks
// both end the asking for good, while Later only sets a wait.
bool DesktopNativeManager::AnswerRate(RateAnswer answer) {
    if (_showing != Overlay::RatePrompt) return false;
    _showing = Overlay::None;
    LoadState();
    if (answer == RateAnswer::Later) {
        // With RateLaterClears at 3, the next asks count down to 2, 1 and 0, so two are held back
        // by the wait and the third gets past it.
        _rateWaitClears = std::max(0, _restraint.RateLaterClears);
    } else {
        _rateAnswered = true;
        _rateWaitClears = 0;
    }
    SaveState();
    WriteAnalytics("rating answer", Dump({{"event", "RateAnswer"},
                                          {"answer", RateAnswerName(answer)},
                                          {"time", FormatLocalTime(_app.Now())}}));
    if (answer == RateAnswer::Rate) eng::OpenOwnStorePage(_app);
    return true;
}

int DesktopNativeManager::ClearedLevel() {
    LoadState();
    return _clearedLevel;
}

std::shared_ptr<PluginObject> DesktopNativeManager::New(std::shared_ptr<PluginContext> context) {
    return std::make_shared<ManagerObject>(shared_from_this(), std::move(context));
}

// No value means that the method is not known here, as distinct from a known one that answers
// false.
std::optional<bool> DesktopNativeManager::CallStaticBool(const std::string& method) {
    if (method == native_manager::CAN_SHOW_VIDEO_ADS) return _videoReady;
    return std::nullopt;
}

void DesktopNativeManager::OnFrame(double unscaledSeconds) {
    // The clock starts anew with each run and moves only with frames, so the gaps between adverts
    // measure time in the running game.
    _playSeconds += unscaledSeconds;
    if (_showing != Overlay::Video) return;
    _videoLeft -= unscaledSeconds;
    if (_videoLeft <= 0.0) FinishVideo();
}

// Returns whether the call was understood, not whether anything was shown: a vetoed request still
// gives true. False means an unknown method or the wrong number of arguments, which is one for a
// reported event and none for the rest.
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
        AskInterstitial();
    } else if (method == nm::SHOW_VIDEO_ADS) {
        // The player asked for this one: it is never held back, only missing when none is ready.
        std::string veto = !_videoReady                 ? "no video is ready"
                           : _showing == Overlay::Video ? "a rewarded video is showing"
                                                        : "";
        // The context is replaced only when no video is running, so the caller of a running video
        // still gets its result.
        if (veto.empty()) {
            Show(Overlay::Video);
            _videoLeft = _videoSeconds;
            _videoContext = context;
        }
        RecordDecision(nm::SHOW_VIDEO_ADS, veto);
    } else if (method == nm::SHOW_RATE_POPUP) {
        AskRatePrompt();
    } else if (method == nm::SHOW_BANNER_ADS) {
        _bannerShown = true;
    } else if (method == nm::HIDE_BANNER_ADS) {
        _bannerShown = false;
    } else {
        return false;
    }
    return true;
}

// An interstitial or a rating prompt that is up is simply replaced, after which closing or
// answering it returns false.
void DesktopNativeManager::Show(Overlay overlay) {
    if (_showing == Overlay::Video) return;  // a video is only ended by its end or by the player
    _showing = overlay;
}

void DesktopNativeManager::AskInterstitial() {
    std::optional<double> sinceAdvert, sinceVideo;
    if (_advertAt) sinceAdvert = _playSeconds - *_advertAt;
    if (_videoEndedAt) sinceVideo = _playSeconds - *_videoEndedAt;
    // The running video is tested first. ClearedLevel also loads the saved state, so the level
    // check holds from the first request of a run.
    std::string veto = _showing == Overlay::Video
                           ? std::string("a rewarded video is showing")
                           : InterstitialVeto(_restraint, ClearedLevel(), sinceAdvert, sinceVideo);
    if (veto.empty()) {
        Show(Overlay::Interstitial);
        // Set only when the advert is shown, so refused requests do not push the next one further
        // away.
        _advertAt = _playSeconds;
    }
    RecordDecision(native_manager::SHOW_INTERSTITIAL_ADS, veto);
}

// The first reason found is the one recorded. The members are read directly, so LoadState must
// have run before.
std::string DesktopNativeManager::RatePromptVeto() const {
    if (_showing == Overlay::Video) return "a rewarded video is showing";
    if (_rateAnswered) return "the player has answered it";
    if (_rateWaitClears > 0) return std::to_string(_rateWaitClears) + " more clears to wait after \"Later\"";
    if (_ratePromptsThisRun >= _restraint.RatePromptsPerRun) return "already asked in this run";
    if (_clearedLevel < _restraint.RateFirstLevel)
        return "level " + std::to_string(_restraint.RateFirstLevel) + " not cleared yet";
    return {};
}

void DesktopNativeManager::AskRatePrompt() {
    LoadState();
    // The game asks at every clear, so each ask is one clear waited.
    if (_rateWaitClears > 0) {
        // Counted down before the veto is worked out, so a wait of 1 becomes 0 and no longer
        // stands in the way of this very ask.
        --_rateWaitClears;
        SaveState();
    }
    std::string veto = RatePromptVeto();
    if (veto.empty()) {
        Show(Overlay::RatePrompt);
        ++_ratePromptsThisRun;
    }
    RecordDecision(native_manager::SHOW_RATE_POPUP, veto);
}

// An empty veto means shown. The line carries a reason only when the request was refused.
void DesktopNativeManager::RecordDecision(const char* request, const std::string& veto) {
    nlohmann::json line = {{"event", request}, {"shown", veto.empty()}};
    if (!veto.empty()) line["reason"] = veto;
    line["time"] = FormatLocalTime(_app.Now());
    WriteAnalytics(std::string(request) + (veto.empty() ? " shown" : " suppressed: " + veto), Dump(line));
}

void DesktopNativeManager::LoadState() {
    if (_stateLoaded) return;
    // Set before the read, so a missing or damaged file is tried and logged once, and the run goes
    // on with the default values.
    _stateLoaded = true;
    std::string folder = _app.PersistentDataPath();
    if (folder.empty()) return;
    std::filesystem::path path = std::filesystem::path(folder) / STATE_FILE;
    std::string error;
    std::optional<std::string> bytes = eng::ReadDataFile(path, error);
    if (!bytes) {
        // Nothing there is a first run; a pipe or a link there is neither waited on nor followed.
        if (!error.empty()) Log::Error("Plug-in memory " + path.string() + " not read: " + error);
        return;
    }
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so falls into the branch below.
    nlohmann::json state = nlohmann::json::parse(*bytes, nullptr, false);
    if (!state.is_object()) {
        Log::Error("Plug-in memory " + path.string() + " is damaged; starting afresh");
        return;
    }
    // A missing or non-integer entry reads as 0 and others are held within 0 to 1000000, so
    // 5000000 becomes 1000000 and the casts to int below cannot overflow.
    auto number = [&state](const char* key) {
        auto it = state.find(key);
        return it != state.end() && it->is_number_integer()
                   ? std::max<int64_t>(0, std::min<int64_t>(it->get<int64_t>(), 1'000'000))
                   : 0;
    };
    _clearedLevel = static_cast<int>(number("clearedLevel"));
    _rateWaitClears = static_cast<int>(number("rateWaitClears"));
    auto answered = state.find("rateAnswered");
    // The type is tested before get, which would throw on anything but a boolean.
    _rateAnswered = answered != state.end() && answered->is_boolean() && answered->get<bool>();
}

void DesktopNativeManager::SaveState() {
    // The switch that keeps analytics off the disk covers this file too; the state then lasts only
    // for the run.
    if (!_analyticsWritten) return;
    std::string folder = _app.PersistentDataPath();
    if (folder.empty()) return;
    std::filesystem::path path = std::filesystem::path(folder) / STATE_FILE;
    nlohmann::json state = {{"clearedLevel", _clearedLevel},
                            {"rateAnswered", _rateAnswered},
                            {"rateWaitClears", _rateWaitClears}};
    std::error_code ignored;
    // A failure here needs no report of its own, as the write below then fails and logs its error.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (!eng::ReplaceDataFile(path, state.dump() + "\n", error))
        Log::Error("Plug-in memory not saved to " + path.string() + ": " + error);
}

// Both endings come through here, so a video closed early also starts the wait before the next
// interstitial.
void DesktopNativeManager::EndVideo(const char* result) {
    _showing = Overlay::None;
    _videoLeft = 0.0;
    _videoEndedAt = _playSeconds;
    // The overlay and the stored context are cleared before the message goes out. A receiver that
    // asks for another video at once is then not refused, and its new context is not wiped.
    if (auto context = std::exchange(_videoContext, nullptr))
        context->SendMessage(_receiverObject, native_manager::VIDEO_COMPLETE_MESSAGE, result);
}

void DesktopNativeManager::ReportEvent(const std::string& name) {
    // Stages count from 0 and levels from 1, so stage 4 clears level 5. The stored level only
    // rises: with 5 stored, a replay of stage 4 saves nothing.
    if (int stage = ClearedStage(name); stage >= 0 && stage + 1 > ClearedLevel()) {
        _clearedLevel = stage + 1;
        SaveState();
    }
    WriteAnalytics("Analytics event '" + name + "'",
                   Dump({{"event", name}, {"time", FormatLocalTime(_app.Now())}}));
}

// Appends one line to the analytics file; the other text only names the entry in the log. Failures
// are logged and not returned, so callers carry on either way.
void DesktopNativeManager::WriteAnalytics(const std::string& what, const std::string& line) {
    if (!_analyticsWritten) {
        Log::Info(what + " (not written)");
        return;
    }
    std::filesystem::path path = AnalyticsPath();
    if (path.empty()) {
        Log::Error(what + " not written: no data folder");
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (!eng::RollOverWhenFull(path, line.size() + 1, ANALYTICS_MAX_BYTES, error)) {
        Log::Error("Analytics file " + path.string() + " not rolled over (" + error +
                   "); appended to as it is");
        // Emptied so that the message of a failed append does not carry the rollover's text.
        error.clear();
    }
    if (!eng::AppendWholeLine(path, line, error, _write))
        Log::Error(what + " not written to " + path.string() + ": " + error);
}

}  // namespace game
