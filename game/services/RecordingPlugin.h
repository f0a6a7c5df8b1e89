#pragma once
// A plug-in class for tests and the scripted driver: records every call and plays scripted answers.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/Plugin.h"
#include "game/services/NativeManager.h"

namespace eng {
class PluginRegistry;
}  // namespace eng

namespace game {

struct PluginCall {
    std::string Call;
    std::string Arg;  // the first argument, or empty
    std::vector<std::string> Args;

    // Compares what the driver shows of a call: its name and first argument.
    bool operator==(const PluginCall& other) const { return Call == other.Call && Arg == other.Arg; }
};

// Every instance it makes records into the one shared log, in call order, static calls included.
// Any method name is accepted, so tests see exactly what the game asked for.
class RecordingPlugin : public eng::PluginClass, public std::enable_shared_from_this<RecordingPlugin> {
public:
    explicit RecordingPlugin(std::string receiverObject = native_manager::DEFAULT_RECEIVER);

    // Registers a new recorder under the plug-in's class name (or another) and returns it.
    static std::shared_ptr<RecordingPlugin> Install(
        eng::PluginRegistry& registry, const std::string& className = native_manager::CLASS_NAME);

    std::vector<PluginCall> Calls() const;
    size_t CallCount(const std::string& call) const;
    void ClearCalls();
    int InstanceCount() const;

    // What "CanShowVideoAds" answers; true unless set.
    void SetVideoReady(bool ready);
    bool VideoReady() const;

    // True from a "ShowVideoAds" call until the video is completed.
    bool VideoInProgress() const;
    // Ends the video in progress with "true" (watched) or "false" (closed early); false, sending nothing,
    // when no video is in progress.
    bool CompleteVideo(bool watched);
    // Sends any report text, video or not (for reports the plug-in should never send); false when no
    // instance exists yet to send it through.
    bool SendVideoReport(const std::string& result);

    const std::string& ReceiverObject() const { return _receiverObject; }

    // PluginClass.
    std::shared_ptr<eng::PluginObject> New(std::shared_ptr<eng::PluginContext> context) override;
    std::optional<bool> CallStaticBool(const std::string& method) override;

    // What an instance's call does.
    bool InstanceCall(const std::shared_ptr<eng::PluginContext>& context, const std::string& method,
                      const std::vector<std::string>& args);

private:
    mutable std::mutex _mutex;
    std::string _receiverObject;
    std::vector<PluginCall> _calls;
    int _instances = 0;
    bool _videoReady = true;
    bool _videoInProgress = false;
    std::shared_ptr<eng::PluginContext> _videoContext;  // of the instance that started the video
    std::shared_ptr<eng::PluginContext> _lastContext;
};

}  // namespace game
