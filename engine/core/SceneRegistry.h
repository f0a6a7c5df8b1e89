#pragma once
// The scenes a world can load: a builder registered under each name, the load asked for (made at the
// end of the frame), and which scene was built last.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

class World;

class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;
    struct Load {
        std::string Name;
        Builder Build;
    };

    void Register(const std::string& name, Builder builder) { _scenes[name] = std::move(builder); }
    bool Has(const std::string& name) const { return _scenes.count(name) != 0; }
    // The last request of a frame wins.
    void Request(const std::string& name) { _pending = name; }
    bool Requested() const { return !_pending.empty(); }
    // Takes the request: the scene to build, or nullopt, with a log line, for a name never registered.
    std::optional<Load> TakeRequest();
    // The scene just built.
    void Loaded(const std::string& name);

    const std::string& ActiveName() const { return _active; }
    int LoadCount() const { return _loads; }

private:
    std::map<std::string, Builder> _scenes;
    std::string _active;
    std::string _pending;
    int _loads = 0;
};

}  // namespace eng
