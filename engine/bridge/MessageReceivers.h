#pragma once
// The handlers through which plug-in messages reach scene objects; nothing else is reachable by one.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Object;
class World;

using MessageHandler = std::function<void(const std::string& arg)>;

// Holds an object's message handlers; they go with the object.
class MessageReceiver : public Component {
public:
    void Add(const std::string& method, MessageHandler handler);
    void Remove(const std::string& method);
    bool Handles(const std::string& method) const;
    // Runs every handler of `method` in the order they were added; false when there is none.
    bool Receive(const std::string& method, const std::string& arg);

    void OnDestroy() override { _handlers.clear(); }

private:
    std::vector<std::pair<std::string, MessageHandler>> _handlers;
};

class MessageReceivers {
public:
    // Lets messages named `method` addressed to this object's name reach `handler`. Several handlers
    // of one method all run. They stay until removed or until the object is destroyed.
    static void Register(Object& object, const std::string& method, MessageHandler handler);
    static void Unregister(Object& object, const std::string& method);

    // Main thread. Delivers to the first object named `objectName` (active or not, in the world's search
    // order) that registered `method`; a message nobody registered for is dropped with a log line.
    static bool Deliver(World& world, const std::string& objectName, const std::string& method,
                        const std::string& arg);
};

}  // namespace eng
