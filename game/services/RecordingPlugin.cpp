/*
 * Records static and instance calls in one list instead of showing anything. New wraps the context
 * in an object whose calls come back through InstanceCall, and a requested video stays in progress
 * until CompleteVideo reports its end to the receiver object. One mutex guards the list and the
 * video state.
 */
#include "game/services/RecordingPlugin.h"

#include <utility>

#include "engine/bridge/PluginRegistry.h"
#include "engine/core/Log.h"

namespace game {

using eng::Log;
using eng::PluginContext;
using eng::PluginObject;
using eng::PluginRegistry;

namespace {

// Passes on the context it was made with at each call, so the plug-in knows which instance asked
// for a video. Its shared pointer keeps the plug-in alive as long as the instance exists.
class RecordingObject : public PluginObject {
public:
    RecordingObject(std::shared_ptr<RecordingPlugin> owner, std::shared_ptr<PluginContext> context)
        : _owner(std::move(owner)), _context(std::move(context)) {}
    bool Call(const std::string& method, const std::vector<std::string>& args) override {
        return _owner->InstanceCall(_context, method, args);
    }

private:
    std::shared_ptr<RecordingPlugin> _owner;
    std::shared_ptr<PluginContext> _context;
};

}  // namespace

RecordingPlugin::RecordingPlugin(std::string receiverObject) : _receiverObject(std::move(receiverObject)) {}

std::shared_ptr<RecordingPlugin> RecordingPlugin::Install(PluginRegistry& registry,
                                                          const std::string& className) {
    auto plugin = std::make_shared<RecordingPlugin>();
    registry.Register(className, plugin);
    return plugin;
}

std::vector<PluginCall> RecordingPlugin::Calls() const {
    // The copy is made under the lock, so the caller can walk it while further calls are being
    // recorded.
    std::lock_guard lock(_mutex);
    return _calls;
}

size_t RecordingPlugin::CallCount(const std::string& call) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (auto& c : _calls)
        if (c.Call == call) ++n;
    return n;
}

void RecordingPlugin::ClearCalls() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

int RecordingPlugin::InstanceCount() const {
    std::lock_guard lock(_mutex);
    return _instances;
}

void RecordingPlugin::SetVideoReady(bool ready) {
    std::lock_guard lock(_mutex);
    _videoReady = ready;
}

bool RecordingPlugin::VideoReady() const {
    std::lock_guard lock(_mutex);
    return _videoReady;
}

bool RecordingPlugin::VideoInProgress() const {
    std::lock_guard lock(_mutex);
    return _videoInProgress;
}

bool RecordingPlugin::CompleteVideo(bool watched) {
    // The context is taken out under the lock but used after its release, so a receiver that calls
    // back into the plug-in can take the lock itself.
    std::shared_ptr<PluginContext> context;
    {
        std::lock_guard lock(_mutex);
        if (!_videoInProgress) return false;
        _videoInProgress = false;
        context = std::exchange(_videoContext, nullptr);
    }
    context->SendMessage(_receiverObject, native_manager::VIDEO_COMPLETE_MESSAGE,
                         watched ? native_manager::VIDEO_WATCHED : native_manager::VIDEO_NOT_WATCHED);
    return true;
}

bool RecordingPlugin::SendVideoReport(const std::string& result) {
    std::shared_ptr<PluginContext> context;
    {
        std::lock_guard lock(_mutex);
        // Prefers the instance that asked for the video, else the newest one, so a report can be
        // sent with no video requested. The video state is left alone, so CompleteVideo can still
        // report afterwards.
        context = _videoContext ? _videoContext : _lastContext;
    }
    if (!context) {
        Log::Error("Recording plug-in: no instance to send the video report through");
        return false;
    }
    context->SendMessage(_receiverObject, native_manager::VIDEO_COMPLETE_MESSAGE, result);
    return true;
}

std::shared_ptr<PluginObject> RecordingPlugin::New(std::shared_ptr<PluginContext> context) {
    {
        std::lock_guard lock(_mutex);
        ++_instances;
        _lastContext = context;
    }
    // shared_from_this throws unless a shared_ptr already owns the plug-in, as Install arranges.
    return std::make_shared<RecordingObject>(shared_from_this(), std::move(context));
}

std::optional<bool> RecordingPlugin::CallStaticBool(const std::string& method) {
    std::lock_guard lock(_mutex);
    _calls.push_back({method, {}, {}});
    // Only the readiness question has a scripted answer; other static questions are answered no.
    return method == native_manager::CAN_SHOW_VIDEO_ADS ? _videoReady : false;
}

bool RecordingPlugin::InstanceCall(const std::shared_ptr<PluginContext>& context, const std::string& method,
                                   const std::vector<std::string>& args) {
    std::lock_guard lock(_mutex);
    // The first argument is stored on its own beside the full list; the empty test matters because
    // front() on an empty vector is undefined.
    _calls.push_back({method, args.empty() ? std::string() : args.front(), args});
    if (method == native_manager::SHOW_VIDEO_ADS) {
        // A second request before the first has ended replaces its context, so CompleteVideo sends
        // one report for both.
        _videoInProgress = true;
        _videoContext = context;
    }
    return true;
}

}  // namespace game
