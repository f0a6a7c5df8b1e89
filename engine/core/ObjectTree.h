#pragma once
// The world's objects and their lifecycle: creation, the trees of roots and children, the switch of
// components on and off, and removal at the end of the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class World;

// A builder of an object tree, copied by building it anew (a scene's templates are these).
struct Template {
    std::string Name;
    std::function<void(Object& root)> Build;
    explicit operator bool() const { return static_cast<bool>(Build); }
};

class ObjectTree {
public:
    explicit ObjectTree(World& world) : _world(world) {}
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // Called for every object of a tree that goes, root first, while the tree is still whole.
    void SetForgetHook(std::function<void(Object&)> hook) { _forget = std::move(hook); }

    Object* Create(const std::string& name, Object* parent);
    Object* Instantiate(const Template& tmpl, Vec3 worldPosition, Quat rotation, Object* parent);
    // Marks a tree for removal at the end of the frame (see World::Destroy).
    void Destroy(Object* object);
    // Removes every tree marked since the last call.
    void DestroyPending();
    // Removes every root not marked persistent: the objects of the scene being left.
    void DestroySceneObjects();
    // Removes every object now (for tear-down).
    void Clear();

    bool IsAlive(uint64_t objectId) const { return _alive.count(objectId) != 0; }
    Object* FindById(uint64_t objectId) const;
    size_t RootCount() const { return _roots.size(); }
    Object* Root(size_t i) const { return _roots[i].get(); }
    Object* Find(const std::string& name) const;
    void ForEachObject(const std::function<void(Object&)>& fn) const;
    // The components that are on now, in tree order (depth-first, parents before children).
    void CollectRunning(std::vector<Component*>& out) const;

    // The lifecycle steps objects and components ask for as they are switched on and off.
    void Awaken(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    // Takes an object out of its parent's children (or the roots), handing it over.
    std::unique_ptr<Object> Detach(Object* object);
    void AdoptRoot(std::unique_ptr<Object> object) { _roots.push_back(std::move(object)); }

private:
    void DestroyNow(Object* object);
    void Forget(Object& object);

    World& _world;
    std::vector<std::unique_ptr<Object>> _roots;
    std::unordered_map<uint64_t, Object*> _alive;
    std::vector<uint64_t> _pendingDestroy;
    // Objects whose components are inside Awake right now, innermost last.
    std::vector<Object*> _awakening;
    mutable std::vector<Object*> _collectStack;
    std::function<void(Object&)> _forget;
};

}  // namespace eng
