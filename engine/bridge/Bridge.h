#pragma once
// The Java-style bridge to the game's platform plug-in: objects of named classes, instance and static
// calls by name, and the plug-in's messages back to scene objects.

#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/Plugin.h"
#include "engine/bridge/PluginRegistry.h"
#include "engine/core/World.h"

namespace eng {

// A handle to one plug-in object. Copies share the object. An empty handle does nothing.
class JavaObject {
public:
    JavaObject() = default;

    explicit operator bool() const { return static_cast<bool>(_object); }
    const std::string& ClassName() const { return _className; }

    // An instance method with string arguments; false on an empty handle or when the method is unknown.
    template <class... Args>
    bool Call(const std::string& method, const Args&... args) const {
        return CallWith(method, std::vector<std::string>{std::string(args)...});
    }
    bool CallWith(const std::string& method, const std::vector<std::string>& args) const;

    // A static bool method of this object's class; false on an empty handle.
    bool CallStaticBool(const std::string& method) const;

private:
    friend class Bridge;
    JavaObject(std::string className, std::shared_ptr<PluginObject> object,
               std::shared_ptr<PluginClass> pluginClass);

    std::string _className;
    std::shared_ptr<PluginObject> _object;
    std::shared_ptr<PluginClass> _class;
};

// One per world; the app fills its registry before the game asks for objects.
class Bridge : public WorldSystem {
public:
    explicit Bridge(World& world);
    ~Bridge() override;

    // Main thread, like everything of the bridge but its context's SendMessage.
    static Bridge& Of(World& world) { return world.System<Bridge>(); }

    PluginRegistry& Registry() { return _registry; }
    // What plug-in objects are made with; it may be handed to other threads.
    const std::shared_ptr<PluginContext>& Context() const { return _context; }

    // An object made with the class's no-argument constructor; an empty handle, with an error in the log,
    // when no such class is registered.
    JavaObject New(const std::string& className);
    // False, with an error in the log, when the class or the method is unknown.
    bool CallStaticBool(const std::string& className, const std::string& method);

    void OnPhase(FramePhase phase) override;

private:
    World& _world;
    PluginRegistry _registry;
    std::shared_ptr<PluginContext> _context;
};

}  // namespace eng
