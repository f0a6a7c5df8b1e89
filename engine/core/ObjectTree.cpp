/*
 * Owns the root objects and carries out creation, lookup, activation and destruction for the tree.
 * Destroy marks a subtree and queues its id; DestroyPending later hands it to DestroyNow, which
 * tells the components, forgets the ids and then frees the memory, in that order. Awaken, Enable
 * and Disable set their flag before calling the component, so a callback that comes back in finds
 * the new state and is not run twice.
 */
#include "engine/core/ObjectTree.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"

namespace eng {

Object* ObjectTree::Create(const std::string& name, Object* parent) {
    std::unique_ptr<Object> object(new Object(&_world, name));
    Object* raw = object.get();
    _alive[raw->Id()] = raw;
    raw->_parent = parent;
    if (parent)
        parent->_children.push_back(std::move(object));
    else
        _roots.push_back(std::move(object));
    return raw;
}

Object* ObjectTree::Instantiate(const Template& tmpl, Vec3 worldPosition, Quat rotation, Object* parent) {
    Object* object = Create(tmpl.Name, nullptr);
    // Kept inactive while Build adds components and the pose is set, so Awake and OnEnable run
    // from SetActive with all of it in place. Under an inactive parent they wait until that parent
    // is switched on.
    object->_activeSelf = false;
    if (tmpl.Build) tmpl.Build(*object);
    // Still a root here, so local values are world values; SetParent then keeps that pose.
    object->SetLocalPosition(worldPosition);
    object->SetLocalRotation(rotation);
    if (parent) object->SetParent(parent, true);
    object->SetActive(true);
    return object;
}

void ObjectTree::Destroy(Object* object) {
    if (!object || object->_destroyPending) return;
    std::function<void(Object&)> mark = [&](Object& o) {
        o._destroyPending = true;
        for (auto& child : o._children) mark(*child);
    };
    mark(*object);
    // Only the top of the subtree is queued, as the rest goes with it. An id is used because the
    // object may be freed before the queue is read, and then the lookup finds nothing.
    _pendingDestroy.push_back(object->Id());
    // Removed while waking up (a later copy of a persistent controller removing itself): the tree goes
    // quiet at once, so it never takes a first frame, an update or an event before it is gone.
    for (const Object* waking : _awakening) {
        // The climb also matches when the object being destroyed is a parent of the waking one.
        for (const Object* o = waking; o; o = o->_parent) {
            if (o != object) continue;
            std::function<void(Object&)> quiet = [&](Object& node) {
                for (auto& c : node._components) Disable(*c);
                for (auto& child : node._children) quiet(*child);
            };
            quiet(*object);
            return;
        }
    }
}

void ObjectTree::DestroyPending() {
    // The queue is emptied first, so a Destroy made from a callback below waits for the next call
    // and does not disturb this loop.
    auto pending = std::exchange(_pendingDestroy, {});
    for (uint64_t id : pending)
        if (Object* object = FindById(id)) DestroyNow(object);
}

void ObjectTree::DestroySceneObjects() {
    for (size_t i = _roots.size(); i-- > 0;) {
        // The index is checked again because callbacks in DestroyNow may have removed other roots.
        if (i < _roots.size() && !_roots[i]->_persistent) DestroyNow(_roots[i].get());
    }
}

void ObjectTree::Clear() {
    while (!_roots.empty()) DestroyNow(_roots.back().get());
    _pendingDestroy.clear();
}

Object* ObjectTree::FindById(uint64_t objectId) const {
    auto it = _alive.find(objectId);
    return it == _alive.end() ? nullptr : it->second;
}

void ObjectTree::ForEachObject(const std::function<void(Object&)>& fn) const {
    std::vector<Object*> stack;
    // Pushed in reverse so they pop in order: roots A and B go on as B, A, and A's whole subtree
    // is visited before B.
    for (size_t i = _roots.size(); i-- > 0;) stack.push_back(_roots[i].get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // fn may add children to this object, which are then visited, but must not free objects,
        // since the stack holds plain pointers.
        fn(*o);
        for (size_t i = o->_children.size(); i-- > 0;) stack.push_back(o->_children[i].get());
    }
}

void ObjectTree::CollectRunning(std::vector<Component*>& out) const {
    out.clear();
    // The scratch stack is kept between calls so a frame does not allocate; nothing here calls out.
    std::vector<Object*>& stack = _collectStack;
    stack.clear();
    for (size_t i = _roots.size(); i-- > 0;) stack.push_back(_roots[i].get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->_activeSelf) continue;  // an inactive object hides its whole subtree
        for (auto& c : o->_components)
            if (c->_running) out.push_back(c.get());
        for (size_t i = o->_children.size(); i-- > 0;) stack.push_back(o->_children[i].get());
    }
}

Object* ObjectTree::Find(const std::string& name) const {
    for (auto& root : _roots) {
        if (root->Name == name) return root.get();
        if (Object* found = root->FindChild(name)) return found;
    }
    return nullptr;
}

std::unique_ptr<Object> ObjectTree::Detach(Object* object) {
    // The object must be in the list its _parent names; _parent itself is left for the caller to
    // change.
    auto& list = object->_parent ? object->_parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void ObjectTree::Awaken(Component& c) {
    c._awoken = true;
    // A stack, because one Awake may create another object that wakes inside it; Destroy reads it
    // to spot removal during waking.
    _awakening.push_back(c._object);
    c.Awake();
    _awakening.pop_back();
}

void ObjectTree::Enable(Component& c) {
    // An object on its way out is never switched on again.
    if (c._running || !c._enabled || c._destroyed || c._object->_destroyPending) return;
    if (!c._object->ActiveInHierarchy()) return;
    c._running = true;
    c.OnEnable();
}

void ObjectTree::Disable(Component& c) {
    if (!c._running) return;
    c._running = false;
    c.OnDisable();
}

void ObjectTree::Forget(Object& object) {
    if (_forget) _forget(object);
    _alive.erase(object.Id());
    for (auto& child : object._children) Forget(*child);
}

void ObjectTree::DestroyNow(Object* object) {
    // Tell every component first, while the tree is still whole.
    std::function<void(Object&)> disable = [&](Object& o) {
        for (auto& c : o._components) Disable(*c);
        for (auto& child : o._children) disable(*child);
    };
    std::function<void(Object&)> destroy = [&](Object& o) {
        for (auto& c : o._components) {
            if (c->_destroyed) continue;
            c->_destroyed = true;
            // A component that never woke gets no OnDestroy.
            if (c->_awoken) c->OnDestroy();
        }
        for (auto& child : o._children) destroy(*child);
    };
    // The whole subtree hears OnDisable before the first OnDestroy.
    disable(*object);
    destroy(*object);
    Forget(*object);
    // Taken out of its list before it is freed, so the list holds no dying object while
    // destructors run.
    std::unique_ptr<Object> owned = Detach(object);
    owned.reset();
}

}  // namespace eng
