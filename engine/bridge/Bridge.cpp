/*
 * Connects the game to plug-in classes found by name in the registry, and carries their messages
 * back into the world. Bridge::New has a class make an object with the shared PluginContext and
 * wraps both in a JavaObject, which forwards calls to them. Plug-ins may hold the context longer
 * than the world exists, so the Bridge destructor detaches it.
 */
#include "engine/bridge/Bridge.h"

#include "engine/bridge/MessageReceivers.h"
#include "engine/core/Log.h"

namespace eng {

PluginContext::PluginContext(World& world) : _world(&world) {}

void PluginContext::SendMessage(const std::string& objectName, const std::string& methodName,
                                const std::string& arg) {
    // Held while posting, so a world cannot go away between the check and the post.
    std::lock_guard lock(_mutex);
    if (!_world) {
        Log::Error("Message '" + methodName + "' for object '" + objectName + "' dropped: the world is gone");
        return;
    }
    World* world = _world;
    // The task owns copies of the strings, as the caller's references may be gone by the time it
    // runs.
    world->Post([world, objectName, methodName, arg] {
        MessageReceivers::Deliver(*world, objectName, methodName, arg);
    });
}

Application* PluginContext::App() const {
    std::lock_guard lock(_mutex);
    return _world ? _world->App() : nullptr;
}

// Takes the same lock as SendMessage, so it waits for a post in progress; messages after it are
// logged and dropped.
void PluginContext::Detach() {
    std::lock_guard lock(_mutex);
    _world = nullptr;
}

JavaObject::JavaObject(std::string className, std::shared_ptr<PluginObject> object,
                       std::shared_ptr<PluginClass> pluginClass)
    : _className(std::move(className)), _object(std::move(object)), _class(std::move(pluginClass)) {}

bool JavaObject::CallWith(const std::string& method, const std::vector<std::string>& args) const {
    if (!_object) return false;
    if (_object->Call(method, args)) return true;
    Log::Error("Java method '" + method + "' of class '" + _className + "' could not be called with " +
               std::to_string(args.size()) + " argument(s)");
    return false;
}

bool JavaObject::CallStaticBool(const std::string& method) const {
    if (!_object || !_class) return false;
    // An empty optional means the method is unknown; a method that answers false returns here too,
    // but without an error in the log.
    if (auto result = _class->CallStaticBool(method)) return *result;
    Log::Error("Static Java method '" + method + "' of class '" + _className + "' not found");
    return false;
}

Bridge::Bridge(World& world) : _world(world), _context(std::make_shared<PluginContext>(world)) {}

Bridge::~Bridge() {
    _context->Detach();
}

JavaObject Bridge::New(const std::string& className) {
    std::shared_ptr<PluginClass> pluginClass = _registry.Find(className);
    if (!pluginClass) {
        Log::Error("Java class '" + className + "' not found");
        return {};
    }
    std::shared_ptr<PluginObject> object = pluginClass->New(_context);
    if (!object) {
        Log::Error("Java class '" + className + "' could not be constructed");
        return {};
    }
    return JavaObject(className, std::move(object), pluginClass);
}

bool Bridge::CallStaticBool(const std::string& className, const std::string& method) {
    std::shared_ptr<PluginClass> pluginClass = _registry.Find(className);
    if (!pluginClass) {
        Log::Error("Java class '" + className + "' not found");
        return false;
    }
    if (auto result = pluginClass->CallStaticBool(method)) return *result;
    Log::Error("Static Java method '" + method + "' of class '" + className + "' not found");
    return false;
}

void Bridge::OnPhase(FramePhase phase) {
    // OnPhase is called with different phases; acting on one of them keeps it to one tick per
    // Timers phase. The time passed is unscaled, so plug-in countdowns do not follow the game's
    // time scale.
    if (phase != FramePhase::Timers) return;
    for (auto& pluginClass : _registry.Classes()) pluginClass->OnFrame(_world.UnscaledDeltaTime());
}

}  // namespace eng
