#pragma once
// Base of the seven controllers: `T::Instance()` is the one live instance, found in the loaded
// scenes or made on demand.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        std::lock_guard guard(_lock);
        eng::World* world = eng::World::Current();
        if (!world) return nullptr;
        if (_instance && world->IsAlive(_instanceObject)) return _instance;

        std::vector<T*> found = world->FindObjectsOfType<T>();
        _instance = found.empty() ? nullptr : found.front();
        _instanceObject = _instance ? _instance->GetObject().Id() : 0;
        if (found.size() >= 2) {
            eng::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening "
                "the scene might fix it.");
            return _instance;
        }
        if (!_instance) {
            eng::Object* holder = world->CreateObject("(singleton) " + ClassName());
            _instance = holder->AddComponent<T>();
            _instanceObject = holder->Id();
            holder->MarkPersistent();
            eng::Log::Info("[Singleton] An instance of " + ClassName() + " is needed in the scene, so '" +
                           holder->Name + "' was created and kept across scene loads.");
        }
        return _instance;
    }

    static std::string ClassName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

protected:
    // The persistent controllers' creation rule: survive scene loads, and a later copy removes itself.
    // Returns true when this copy has just destroyed its own object.
    bool KeepFirstPersistent() {
        GetObject().MarkPersistent();
        if (GetWorld().template FindObjectsOfType<T>().size() > 1) {
            GetWorld().Destroy(&GetObject());
            return true;
        }
        return false;
    }

private:
    static inline T* _instance = nullptr;
    static inline uint64_t _instanceObject = 0;
    static inline std::mutex _lock;
};

}  // namespace game
