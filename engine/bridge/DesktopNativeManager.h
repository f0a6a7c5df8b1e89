#pragma once
// The desktop stand-in for the game's platform plug-in: adverts, rewarded videos and the rating prompt
// as in-game overlays, analytics events as JSON lines in the data folder.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/NativeManager.h"
#include "engine/bridge/Plugin.h"

namespace eng {

class Application;
class PluginRegistry;

// All of it runs on the main thread. The overlay state is drawn and driven by the UI; the only effect on
// the game is the video report, sent as a message.
class DesktopNativeManager : public PluginClass, public std::enable_shared_from_this<DesktopNativeManager> {
public:
    static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
    static constexpr double VIDEO_SECONDS = 5.0;

    enum class Overlay { None, Interstitial, Video, RatePrompt };
    static const char* OverlayName(Overlay overlay);

    explicit DesktopNativeManager(Application& app,
                                  std::string receiverObject = native_manager::DEFAULT_RECEIVER);

    // Registers a new manager under the plug-in's class name and returns it.
    static std::shared_ptr<DesktopNativeManager> Install(PluginRegistry& registry, Application& app);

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
    void SetAnalyticsWritten(bool written) { _analyticsWritten = written; }

    // The player's choices on the overlays; each is false, doing nothing, when its overlay is not showing.
    bool CloseInterstitial();
    // The video has played to its end: reports "true".
    bool FinishVideo();
    // The player closed the video before its end: reports "false".
    bool CloseVideoEarly();
    // Rating opens the game's own store page; declining just closes the prompt.
    bool AnswerRate(bool rate);

    // PluginClass.
    std::shared_ptr<PluginObject> New(std::shared_ptr<PluginContext> context) override;
    std::optional<bool> CallStaticBool(const std::string& method) override;
    void OnFrame(double unscaledSeconds) override;

    // What an instance's call does.
    bool InstanceCall(const std::shared_ptr<PluginContext>& context, const std::string& method,
                      const std::vector<std::string>& args);

private:
    void Show(Overlay overlay);
    void ReportEvent(const std::string& name);
    void EndVideo(const char* result);

    Application& _app;
    std::string _receiverObject;
    Overlay _showing = Overlay::None;
    double _videoSeconds = VIDEO_SECONDS;
    double _videoLeft = 0.0;
    bool _videoReady = true;
    bool _bannerShown = false;
    bool _analyticsWritten = true;
    std::shared_ptr<PluginContext> _videoContext;  // of the instance that asked for the video
};

}  // namespace eng
