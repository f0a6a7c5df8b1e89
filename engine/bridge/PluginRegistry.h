#pragma once
// Maps Java-style class names to the C++ classes that stand in for them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/Plugin.h"

namespace eng {

class PluginRegistry {
public:
    using Factory = std::function<std::shared_ptr<PluginObject>(std::shared_ptr<PluginContext>)>;

    // Registering a name again replaces the earlier class.
    void Register(const std::string& className, std::shared_ptr<PluginClass> pluginClass);
    // A class that is only a constructor, without static methods.
    void Register(const std::string& className, Factory factory);
    void Unregister(const std::string& className);

    std::shared_ptr<PluginClass> Find(const std::string& className) const;
    bool Contains(const std::string& className) const { return Find(className) != nullptr; }
    // Every registered class once, even when it is registered under several names.
    std::vector<std::shared_ptr<PluginClass>> Classes() const;

private:
    std::map<std::string, std::shared_ptr<PluginClass>> _classes;
};

}  // namespace eng
