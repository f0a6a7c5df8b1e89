#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

namespace eng {

Physics::Physics(World& world) : _world(world) {
    world.SetPicker([this](Vec2 screen) { return Pick(screen); });
}

void Physics::Register(BoxBody* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) _bodies.push_back(body);
    _boundsVersion = ~0ull;
}

void Physics::Unregister(BoxBody* body) {
    std::erase(_bodies, body);
    std::erase_if(_contacts, [&](auto& p) { return p.first == body || p.second == body; });
    _boundsVersion = ~0ull;
}

void Physics::RefreshBounds() {
    if (_boundsVersion == Object::TransformVersion() && _bounds.size() == _bodies.size()) return;
    _bounds.resize(_bodies.size());
    for (size_t i = 0; i < _bodies.size(); ++i) _bounds[i] = _bodies[i]->WorldBounds();
    _boundsVersion = Object::TransformVersion();
}

bool Physics::Segment(Vec3 from, Vec3 dir, float maxT, uint32_t mask, bool triggers, bool skipContaining,
                      LinecastHit* hit) {
    RefreshBounds();
    float best = std::numeric_limits<float>::infinity();
    size_t bestIndex = 0;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BoxBody* body = _bodies[i];
        if (!(mask & LayerBit(body->GetObject().Layer))) continue;
        if (body->IsTrigger && !triggers) continue;
        const Bounds& b = _bounds[i];
        if (skipContaining && b.Contains(from)) continue;
        // Slab test: the entry parameter is the largest of the per-axis near crossings.
        float tEnter = 0.0f, tExit = maxT;
        bool miss = false;
        for (int a = 0; a < 3 && !miss; ++a) {
            if (std::fabs(dir[a]) < 1e-12f) {
                if (from[a] <= b.Min[a] || from[a] >= b.Max[a]) miss = true;
                continue;
            }
            float inv = 1.0f / dir[a];
            float t0 = (b.Min[a] - from[a]) * inv;
            float t1 = (b.Max[a] - from[a]) * inv;
            if (t0 > t1) std::swap(t0, t1);
            tEnter = std::max(tEnter, t0);
            tExit = std::min(tExit, t1);
            if (tEnter > tExit) miss = true;
        }
        if (miss) continue;
        if (tEnter < best) {
            best = tEnter;
            bestIndex = i;
        }
    }
    if (!std::isfinite(best)) return false;
    if (hit) {
        hit->Body = _bodies[bestIndex];
        hit->Point = from + dir * best;
        hit->Distance = best * glm::length(dir);
    }
    return true;
}

bool Physics::Linecast(Vec3 from, Vec3 to, uint32_t layerMask, LinecastHit* hit) {
    return Segment(from, to - from, 1.0f, layerMask, true, true, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, LinecastHit* hit,
                      bool hitTriggers) {
    Vec3 dir = glm::normalize(direction);
    return Segment(origin, dir, maxDistance, layerMask, hitTriggers, false, hit);
}

Object* Physics::Pick(Vec2 screen) {
    Camera* camera = _world.MainCamera();
    if (!camera) return nullptr;
    Vec3 origin, dir;
    camera->ScreenPointToRay(screen, origin, dir);
    RefreshBounds();
    float best = std::numeric_limits<float>::infinity();
    Object* found = nullptr;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BoxBody* body = _bodies[i];
        if (body->IsTrigger) continue;
        Object& object = body->GetObject();
        bool takes = false;
        for (size_t c = 0; c < object.ComponentCount() && !takes; ++c)
            takes = object.ComponentAt(c)->IsActiveAndEnabled() && object.ComponentAt(c)->TakesPointer();
        if (!takes) continue;
        const Bounds& b = _bounds[i];
        float tEnter = 0.0f, tExit = camera->Far;
        bool miss = false;
        for (int a = 0; a < 3 && !miss; ++a) {
            if (std::fabs(dir[a]) < 1e-12f) {
                if (origin[a] <= b.Min[a] || origin[a] >= b.Max[a]) miss = true;
                continue;
            }
            float t0 = (b.Min[a] - origin[a]) / dir[a];
            float t1 = (b.Max[a] - origin[a]) / dir[a];
            if (t0 > t1) std::swap(t0, t1);
            tEnter = std::max(tEnter, t0);
            tExit = std::min(tExit, t1);
            if (tEnter > tExit) miss = true;
        }
        if (!miss && tEnter < best) {
            best = tEnter;
            found = &object;
        }
    }
    return found;
}

void Physics::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Triggers) UpdateTriggers();
}

void Physics::UpdateTriggers() {
    RefreshBounds();
    std::vector<std::pair<BoxBody*, BoxBody*>> entered;
    std::set<std::pair<BoxBody*, BoxBody*>> now;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        if (!_bodies[i]->IsTrigger) continue;
        for (size_t j = 0; j < _bodies.size(); ++j) {
            if (i == j || &_bodies[i]->GetObject() == &_bodies[j]->GetObject()) continue;
            if (_bodies[j]->IsTrigger && j < i) continue;  // a trigger pair counts once
            if (!_bounds[i].Overlaps(_bounds[j])) continue;
            auto key = std::make_pair(_bodies[i], _bodies[j]);
            now.insert(key);
            if (!_contacts.count(key)) entered.push_back(key);
        }
    }
    _contacts = std::move(now);
    for (auto [trigger, other] : entered) {
        // Either side may have gone while earlier callbacks ran.
        if (std::find(_bodies.begin(), _bodies.end(), trigger) == _bodies.end()) continue;
        if (std::find(_bodies.begin(), _bodies.end(), other) == _bodies.end()) continue;
        Object& a = trigger->GetObject();
        Object& b = other->GetObject();
        for (size_t c = 0; c < a.ComponentCount(); ++c)
            if (a.ComponentAt(c)->IsActiveAndEnabled()) a.ComponentAt(c)->OnTriggerEnter(*other);
        for (size_t c = 0; c < b.ComponentCount(); ++c)
            if (b.ComponentAt(c)->IsActiveAndEnabled()) b.ComponentAt(c)->OnTriggerEnter(*trigger);
    }
}

}  // namespace eng
