#pragma once
// Multicast callback list for the game's static events.
//
// It holds a do-nothing handler from the start, raising reads the list once (so a handler may
// remove itself while it runs), and the same handler added twice is held and run twice.

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() {
        _handlers.push_back({nullptr, {}, 0, [](Args...) {}});
    }

    template <class C>
    void Add(C* target, void (C::*method)(Args...)) {
        _handlers.push_back(
            {target, KeyOf(method), 0, [target, method](Args... a) { (target->*method)(a...); }});
    }

    // Removes the newest matching subscription; removing one that is not there does nothing.
    template <class C>
    void Remove(C* target, void (C::*method)(Args...)) {
        std::string key = KeyOf(method);
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if (it->Target == target && it->Key == key && it->Token == 0) {
                _handlers.erase(std::next(it).base());
                return;
            }
        }
    }

    template <class C>
    int Count(C* target, void (C::*method)(Args...)) const {
        std::string key = KeyOf(method);
        int n = 0;
        for (auto& h : _handlers)
            if (h.Target == target && h.Key == key) ++n;
        return n;
    }

    // A free handler; the returned token removes it.
    int Add(Fn fn) {
        int token = ++_nextToken;
        _handlers.push_back({nullptr, {}, token, std::move(fn)});
        return token;
    }
    void Remove(int token) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->Token == token) {
                _handlers.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        auto snapshot = _handlers;
        for (auto& h : snapshot) h.Call(args...);
    }

    // Subscriber count, including the built-in empty handler.
    size_t Size() const { return _handlers.size(); }

private:
    struct Handler {
        const void* Target;
        std::string Key;
        int Token;
        Fn Call;
    };

    template <class M>
    static std::string KeyOf(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    std::vector<Handler> _handlers;
    int _nextToken = 0;
};

}  // namespace eng
