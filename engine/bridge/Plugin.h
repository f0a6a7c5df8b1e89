#pragma once
// What a C++ stand-in for a Java plug-in class implements, and the context it reaches the game through.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Application;
class World;

// The plug-in's only way back into the game: messages to scene objects, delivered on the main thread.
// Shared between the bridge and the plug-in objects it made, so a plug-in that outlives its world only
// loses its messages.
class PluginContext {
public:
    explicit PluginContext(World& world);
    PluginContext(const PluginContext&) = delete;
    PluginContext& operator=(const PluginContext&) = delete;

    // Thread-safe. Queues a call of `methodName` with `arg` on the handlers that the scene object named
    // `objectName` registered; it runs on the main thread at the start of the next frame.
    void SendMessage(const std::string& objectName, const std::string& methodName, const std::string& arg);

    // The application of the world, or null (also once the world is gone).
    Application* App() const;

    // The world is going away; later messages are dropped with a log line.
    void Detach();

private:
    mutable std::mutex _mutex;
    World* _world;
};

// One instance of a plug-in class.
class PluginObject {
public:
    virtual ~PluginObject() = default;
    // An instance method called by name with string arguments; false when there is no such method
    // or the arguments do not fit it.
    virtual bool Call(const std::string& method, const std::vector<std::string>& args) = 0;
};

// A plug-in class: makes instances with its no-argument constructor and answers its static methods.
class PluginClass {
public:
    virtual ~PluginClass() = default;
    virtual std::shared_ptr<PluginObject> New(std::shared_ptr<PluginContext> context) = 0;
    // A static method returning a bool; nullopt when there is no such method.
    virtual std::optional<bool> CallStaticBool(const std::string& /*method*/) { return std::nullopt; }
    // Once a frame on the main thread, with the frame's unscaled seconds, for classes that keep time.
    virtual void OnFrame(double /*unscaledSeconds*/) {}
};

}  // namespace eng
