#pragma once
// The desktop stand-in for the game's platform plug-in: adverts, rewarded videos and the rating prompt
// as in-game overlays, analytics events as JSON lines in the data folder. Like a phone's ad network and
// review prompt, it decides itself whether an advert or a prompt the game asks for is shown.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/LineFile.h"
#include "engine/bridge/Plugin.h"
#include "game/services/NativeManager.h"
#include "game/services/PluginRestraint.h"

namespace eng {
class Application;
class PluginRegistry;
}  // namespace eng

namespace game {

// All of it runs on the main thread. The overlay state is drawn and driven by the UI; the only effect on
// the game is the video report, sent as a message.
class DesktopNativeManager : public eng::PluginClass,
                             public std::enable_shared_from_this<DesktopNativeManager> {
public:
    static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
    // The analytics file rolls over here (the older part kept beside it, see eng::RollOverWhenFull):
    // about a thousand clears' worth, and a player's storage is never filled by it.
    static constexpr std::size_t ANALYTICS_MAX_BYTES = 256 * 1024;
    // What the plug-in remembers between runs: the level reached, and the player's rating answers.
    static constexpr const char* STATE_FILE = "native_manager.json";
    static constexpr double VIDEO_SECONDS = 5.0;

    enum class Overlay { None, Interstitial, Video, RatePrompt };
    static const char* OverlayName(Overlay overlay);
    enum class RateAnswer { Rate, NoThanks, Later };
    static const char* RateAnswerName(RateAnswer answer);

    // Why an advert asked for now is not shown, or empty when it is: `clearedLevel` is the highest
    // level the player has cleared, the other two are seconds of play since the last advert and since
    // the last rewarded video ended (none yet: nullopt).
    static std::string InterstitialVeto(const PluginRestraint& restraint, int clearedLevel,
                                        std::optional<double> sinceAdvert, std::optional<double> sinceVideo);

    explicit DesktopNativeManager(eng::Application& app,
                                  std::string receiverObject = native_manager::DEFAULT_RECEIVER);

    // Registers a new manager under the plug-in's class name and returns it.
    static std::shared_ptr<DesktopNativeManager> Install(eng::PluginRegistry& registry,
                                                         eng::Application& app);

    // What is showing. One overlay at a time: a new request replaces the one showing, except that a video
    // runs to its end or until it is closed.
    Overlay Showing() const { return _showing; }
    // Seconds until the video showing has played to its end; 0 when none is showing.
    double VideoSecondsLeft() const { return _showing == Overlay::Video ? _videoLeft : 0.0; }
    double VideoSeconds() const { return _videoSeconds; }
    void SetVideoSeconds(double seconds) { _videoSeconds = seconds; }
    // What "CanShowVideoAds" answers: a video is always ready on the desktop unless set otherwise. A video
    // asked for while none is ready is not shown and reports nothing.
    bool VideoReady() const { return _videoReady; }
    void SetVideoReady(bool ready) { _videoReady = ready; }
    bool BannerShown() const { return _bannerShown; }
    std::filesystem::path AnalyticsPath() const;
    // Off: events are only logged, never written (a session that is not the player's, like the autoplay).
    // Off also keeps the plug-in's memory (STATE_FILE) in the process.
    void SetAnalyticsWritten(bool written) { _analyticsWritten = written; }
    // The system call that appends analytics lines (tests put in a full disk).
    void SetAnalyticsWrite(eng::WriteCall write) { _write = std::move(write); }

    const PluginRestraint& Restraint() const { return _restraint; }
    void SetRestraint(const PluginRestraint& restraint) { _restraint = restraint; }
    // The highest level the player has cleared, as far as the clear events have told.
    int ClearedLevel();
    // Seconds of play in this run, counted by frames.
    double PlaySeconds() const { return _playSeconds; }

    // The player's choices on the overlays; each is false, doing nothing, when its overlay is not showing.
    bool CloseInterstitial();
    // The video has played to its end: reports "true".
    bool FinishVideo();
    // The player closed the video before its end: reports "false".
    bool CloseVideoEarly();
    // "Rate" opens the game's own store page; after it or "No Thanks !" the prompt never comes again;
    // "Later" puts it off for some clears.
    bool AnswerRate(RateAnswer answer);

    // PluginClass.
    std::shared_ptr<eng::PluginObject> New(std::shared_ptr<eng::PluginContext> context) override;
    std::optional<bool> CallStaticBool(const std::string& method) override;
    void OnFrame(double unscaledSeconds) override;

    // What an instance's call does.
    bool InstanceCall(const std::shared_ptr<eng::PluginContext>& context, const std::string& method,
                      const std::vector<std::string>& args);

private:
    void Show(Overlay overlay);
    void ReportEvent(const std::string& name);
    void EndVideo(const char* result);
    void AskInterstitial();
    void AskRatePrompt();
    std::string RatePromptVeto() const;
    // Appends one line of JSON text (with its break) to the analytics file; `what` names it in the log.
    void WriteAnalytics(const std::string& what, const std::string& line);
    // A request that was shown or not, and why not.
    void RecordDecision(const char* request, const std::string& veto);
    void LoadState();
    void SaveState();

    eng::Application& _app;
    std::string _receiverObject;
    Overlay _showing = Overlay::None;
    double _videoSeconds = VIDEO_SECONDS;
    double _videoLeft = 0.0;
    bool _videoReady = true;
    bool _bannerShown = false;
    bool _analyticsWritten = true;
    std::shared_ptr<eng::PluginContext> _videoContext;  // of the instance that asked for the video
    eng::WriteCall _write;
    PluginRestraint _restraint;
    double _playSeconds = 0.0;
    std::optional<double> _advertAt;      // play seconds when the last advert came up
    std::optional<double> _videoEndedAt;  // and when the last rewarded video ended
    int _ratePromptsThisRun = 0;
    // Kept in STATE_FILE, read on first use.
    bool _stateLoaded = false;
    int _clearedLevel = 0;
    bool _rateAnswered = false;  // "Rate" or "No Thanks !"
    int _rateWaitClears = 0;     // left to wait after "Later"
};

}  // namespace game
