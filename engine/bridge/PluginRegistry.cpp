/*
 * Keeps plug-in classes by name under shared ownership, so a class that a caller has found stays
 * alive after it is unregistered or replaced. A bare factory is wrapped in a small class first,
 * which lets lookups treat both kinds alike.
 */
#include "engine/bridge/PluginRegistry.h"

#include <algorithm>

namespace eng {
namespace {

class FactoryClass : public PluginClass {
public:
    explicit FactoryClass(PluginRegistry::Factory factory) : _factory(std::move(factory)) {}
    std::shared_ptr<PluginObject> New(std::shared_ptr<PluginContext> context) override {
        // An empty factory yields a null instance instead of throwing.
        return _factory ? _factory(std::move(context)) : nullptr;
    }

private:
    PluginRegistry::Factory _factory;
};

}  // namespace

void PluginRegistry::Register(const std::string& className, std::shared_ptr<PluginClass> pluginClass) {
    // Null removes the name, so a null from Find can only mean that nothing is registered.
    if (!pluginClass) {
        _classes.erase(className);
        return;
    }
    _classes[className] = std::move(pluginClass);
}

void PluginRegistry::Register(const std::string& className, Factory factory) {
    Register(className, std::make_shared<FactoryClass>(std::move(factory)));
}

void PluginRegistry::Unregister(const std::string& className) {
    _classes.erase(className);
}

std::shared_ptr<PluginClass> PluginRegistry::Find(const std::string& className) const {
    auto it = _classes.find(className);
    return it == _classes.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<PluginClass>> PluginRegistry::Classes() const {
    std::vector<std::shared_ptr<PluginClass>> out;
    // Duplicates are told by pointer: one class under two names is listed once, but one factory
    // registered twice has two wrappers and is listed twice.
    for (auto& [name, pluginClass] : _classes)
        if (std::find(out.begin(), out.end(), pluginClass) == out.end()) out.push_back(pluginClass);
    return out;
}

}  // namespace eng
