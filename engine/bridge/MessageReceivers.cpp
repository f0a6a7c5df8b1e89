/*
 * Routes a named message to handlers attached to scene objects. Registering puts the handler in a
 * receiver component, which is added to the object on first need. Delivery searches the world for
 * a live object with the right name and a handler for the method, then runs the matching handlers
 * in turn on the calling thread.
 */
#include "engine/bridge/MessageReceivers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

void MessageReceiver::Add(const std::string& method, MessageHandler handler) {
    // An empty function is dropped here, since calling one in Receive would throw.
    if (handler) _handlers.emplace_back(method, std::move(handler));
}

void MessageReceiver::Remove(const std::string& method) {
    std::erase_if(_handlers, [&](const auto& entry) { return entry.first == method; });
}

bool MessageReceiver::Handles(const std::string& method) const {
    return std::any_of(_handlers.begin(), _handlers.end(),
                       [&](const auto& entry) { return entry.first == method; });
}

bool MessageReceiver::Receive(const std::string& method, const std::string& arg) {
    // A copy, so a handler may add or remove handlers (or destroy the object) while it runs.
    std::vector<MessageHandler> matching;
    for (auto& [name, handler] : _handlers)
        if (name == method) matching.push_back(handler);
    // Only locals are used from here on, as a handler may already have destroyed this component. A
    // handler removed by an earlier one still gets this message.
    for (auto& handler : matching) handler(arg);
    return !matching.empty();
}

void MessageReceivers::Register(Object& object, const std::string& method, MessageHandler handler) {
    MessageReceiver* receiver = object.GetComponent<MessageReceiver>();
    if (!receiver) receiver = object.AddComponent<MessageReceiver>();
    receiver->Add(method, std::move(handler));
}

void MessageReceivers::Unregister(Object& object, const std::string& method) {
    if (MessageReceiver* receiver = object.GetComponent<MessageReceiver>()) receiver->Remove(method);
}

bool MessageReceivers::Deliver(World& world, const std::string& objectName, const std::string& method,
                               const std::string& arg) {
    MessageReceiver* target = nullptr;
    world.ForEachObject([&](Object& object) {
        // The walk visits the remaining objects too, so they are turned away once a target is set.
        // With two objects named "Ads", the second gets the message if the first has no handler
        // for it.
        if (target || object.IsDestroyed() || object.Name != objectName) return;
        for (MessageReceiver* receiver : object.GetComponents<MessageReceiver>()) {
            if (receiver->Handles(method)) {
                target = receiver;
                return;
            }
        }
    });
    if (!target) {
        Log::Error("Message '" + method + "' for object '" + objectName + "' dropped: no handler registered");
        return false;
    }
    // Run after the walk, so that handlers which create or destroy objects do not disturb it.
    return target->Receive(method, arg);
}

}  // namespace eng
