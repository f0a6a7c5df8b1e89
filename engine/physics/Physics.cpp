/*
 * Tests segments, rays and pointer presses against the world boxes of registered bodies, and tells
 * objects when they start to overlap a trigger. The queries share one cache: RefreshBounds sizes
 * and fills it in step with the body list, then BoundsAt reads it by index, so the refresh must
 * come first. Casts go through Segment, while Pick and PressHeight build their ray from the camera
 * under the press. Trigger work runs in its own frame phase and compares this pass's overlaps with
 * those of the last.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/PickExtent.h"

namespace eng {

// The picker captures this object's address, so the object must stay in place for as long as the
// world can call it.
Physics::Physics(World& world) : _world(world) {
    world.SetPicker([this](Vec2 screen) { return Pick(screen); });
}

void Physics::Register(BoxBody* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) _bodies.push_back(body);
    // The count alone would miss one body leaving and another joining, which leaves the size equal
    // but shifts the indexes, so the version is spoiled to force a full re-measure.
    _boundsVersion = ~0ull;
}

void Physics::Unregister(BoxBody* body) {
    std::erase(_bodies, body);
    // Dropping the pairs keeps no pointer to a body that has left, and lets one that registers
    // again count as newly entered.
    std::erase_if(_contacts, [&](auto& p) { return p.first == body || p.second == body; });
    _boundsVersion = ~0ull;
}

namespace {

// A ray's direction with its per-axis reciprocals worked out once for all bodies.
struct Ray {
    Vec3 From, Inverse;
    bool Flat[3];
    Ray(Vec3 from, Vec3 dir) : From(from), Inverse(0.0f) {
        for (int a = 0; a < 3; ++a) {
            // A near-zero component has no usable reciprocal, so the axis is flagged and Enters
            // checks only that the start lies between the two faces.
            Flat[a] = std::fabs(dir[a]) < 1e-12f;
            if (!Flat[a]) Inverse[a] = 1.0f / dir[a];
        }
    }
    // Slab test: the entry parameter is the largest of the per-axis near crossings. Inlined: it is the
    // inner loop of every cast.
    [[gnu::always_inline]] bool Enters(const Bounds& b, float maxT, float& tEnter) const {
        // Starting at zero makes a ray that begins inside a box enter at once, and rules out boxes
        // wholly behind it. With From 0, direction 2 and faces at 4 and 6 on an axis, the
        // crossings are 2 and 3, counted in lengths of the direction.
        tEnter = 0.0f;
        float tExit = maxT;
        for (int a = 0; a < 3; ++a) {
            if (Flat[a]) {
                if (From[a] <= b.Min[a] || From[a] >= b.Max[a]) return false;
                continue;
            }
            float t0 = (b.Min[a] - From[a]) * Inverse[a];
            float t1 = (b.Max[a] - From[a]) * Inverse[a];
            // A negative direction meets the Max face first, so the crossings are put back in
            // near, far order.
            if (t0 > t1) std::swap(t0, t1);
            tEnter = std::max(tEnter, t0);
            tExit = std::min(tExit, t1);
            if (tEnter > tExit) return false;
        }
        return true;
    }
};

}  // namespace

void Physics::RefreshBounds() {
    if (_boundsVersion == Object::TransformVersion() && _bounds.size() == _bodies.size()) return;
    _bounds.resize(_bodies.size());
    _shapes.resize(_bodies.size());
    for (size_t i = 0; i < _bodies.size(); ++i) {
        // The box is recorded with its bounds so that BoundsAt can tell later whether Center or
        // Size has changed.
        _shapes[i] = {_bodies[i]->Center, _bodies[i]->Size};
        _bounds[i] = _bodies[i]->WorldBounds();
    }
    _boundsVersion = Object::TransformVersion();
}

// Inline: it runs for every body in every cast.
inline const Bounds& Physics::BoundsAt(size_t i) {
    const BoxBody& body = *_bodies[i];
    // Compared bit for bit: cheaper than float compares, and a false alarm only re-measures.
    if (std::memcmp(&body.Center, &_shapes[i].Center, sizeof(Vec3)) != 0 ||
        std::memcmp(&body.Size, &_shapes[i].Size, sizeof(Vec3)) != 0) [[unlikely]] {
        _shapes[i] = {body.Center, body.Size};
        _bounds[i] = body.WorldBounds();
    }
    return _bounds[i];
}

bool Physics::Segment(Vec3 from, Vec3 dir, float maxT, uint32_t mask, bool triggers, bool skipContaining,
                      LinecastHit* hit) {
    RefreshBounds();
    const Ray ray(from, dir);
    float best = std::numeric_limits<float>::infinity();
    size_t bestIndex = 0;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        const BoxBody& body = *_bodies[i];
        if (!(mask & LayerBit(body.GetObject().Layer))) continue;
        if (body.IsTrigger && !triggers) continue;
        const Bounds& b = BoundsAt(i);
        if (skipContaining && b.Contains(from)) continue;
        float tEnter;
        // The strict comparison lets the body earlier in the list win a tie.
        if (ray.Enters(b, maxT, tEnter) && tEnter < best) {
            best = tEnter;
            bestIndex = i;
        }
    }
    if (!std::isfinite(best)) return false;
    // On a miss the function has already returned, so the caller's hit keeps its old contents.
    if (hit) {
        hit->Body = _bodies[bestIndex];
        hit->Point = from + dir * best;
        // The parameter counts lengths of dir: a segment 10 units long entered at 0.25 gives a
        // distance of 2.5.
        hit->Distance = best * glm::length(dir);
    }
    return true;
}

bool Physics::Linecast(Vec3 from, Vec3 to, uint32_t layerMask, LinecastHit* hit) {
    // The direction is left unnormalised so that parameter 1 is exactly the end point. Triggers
    // count here, unlike in a default Raycast.
    return Segment(from, to - from, 1.0f, layerMask, true, true, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, LinecastHit* hit,
                      bool hitTriggers) {
    // Unit length makes maxDistance and the parameter world units, so the direction must not be
    // zero. A body around the origin is hit at distance 0.
    Vec3 dir = glm::normalize(direction);
    return Segment(origin, dir, maxDistance, layerMask, hitTriggers, false, hit);
}

namespace {

const Object& TopOf(const Object& object) {
    const Object* o = &object;
    while (o->Parent()) o = o->Parent();
    return *o;
}

bool TakesPointer(const Object& object) {
    for (size_t c = 0; c < object.ComponentCount(); ++c)
        if (object.ComponentAt(c)->IsActiveAndEnabled() && object.ComponentAt(c)->TakesPointer()) return true;
    return false;
}

// The world box of a pick extent on the body's object; false when it has none.
bool ExtentBounds(const BoxBody& body, Bounds& out) {
    const auto* extent = body.GetObject().GetComponent<PickExtent>();
    if (!extent || !extent->IsActiveAndEnabled()) return false;
    Mat4 m = body.GetObject().WorldMatrix();
    out.Min = Vec3(INFINITY);
    out.Max = Vec3(-INFINITY);
    // The bits of i pick the signs, so 5 gives +x, -y, +z. All eight corners are needed because a
    // rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner =
            extent->Center + extent->Size * 0.5f *
                                 Vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        Vec3 p = Vec3(m * Vec4(corner, 1.0f));
        out.Min = glm::min(out.Min, p);
        out.Max = glm::max(out.Max, p);
    }
    return true;
}

}  // namespace

Object* Physics::Pick(Vec2 screen) {
    // Through the view the press lands in; what that view does not draw cannot be pressed there.
    Camera* camera = _world.CameraAt(screen);
    if (!camera) return nullptr;
    Vec3 origin, dir;
    camera->ScreenPointToRay(screen, origin, dir);
    RefreshBounds();
    const Ray ray(origin, dir);
    float best = std::numeric_limits<float>::infinity();
    Object* found = nullptr;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BoxBody* body = _bodies[i];
        if (body->IsTrigger) continue;
        Object& object = body->GetObject();
        if (!TakesPointer(object) || !camera->Shows(object)) continue;
        float tEnter;
        if (ray.Enters(BoundsAt(i), camera->Far, tEnter) && tEnter < best) {
            best = tEnter;
            found = &object;
        }
        Bounds extent;
        // The extent is tried even when the body's own box was missed, since it may stick out past
        // it. Both compete for the same nearest entry.
        if (ExtentBounds(*body, extent) && ray.Enters(extent, camera->Far, tEnter) && tEnter < best) {
            best = tEnter;
            found = &object;
        }
    }
    if (found || (PickSlopWorld <= 0.0f && PickSlopScreenShare <= 0.0f)) return found;

    // A near miss: the ground under the press decides the board, then the nearest outline on it.
    const Object* ground = nullptr;
    float groundT = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        if (_bodies[i]->IsTrigger || !camera->Shows(_bodies[i]->GetObject())) continue;
        const Bounds& b = BoundsAt(i);
        // The direction is the same for every body, so a nearly level ray ends the search: it has
        // no useful crossing with any top plane.
        if (std::fabs(dir.y) < 1e-6f) break;
        // From height 10 with dir.y -0.5, a top at height 2 is met at t = 16. The smallest
        // positive t wins, so the first top met is the ground, whether or not it takes the
        // pointer.
        float t = (b.Max.y - origin.y) / dir.y;
        Vec3 q = origin + dir * t;
        Bounds grown = b;
        grown.Min -= Vec3(PickSlopWorld);
        grown.Max += Vec3(PickSlopWorld);
        if (t > 0.0f && q.x >= grown.Min.x && q.x <= grown.Max.x && q.z >= grown.Min.z &&
            q.z <= grown.Max.z && t < groundT) {
            groundT = t;
            ground = &TopOf(_bodies[i]->GetObject());
        }
    }
    if (!ground) return nullptr;
    Vec2 size = _world.ScreenSize();
    // A share of 0.02 on a 1920 by 1080 screen gives 21.6 pixels.
    float slopPixels = PickSlopScreenShare * std::min(size.x, size.y);
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BoxBody* body = _bodies[i];
        if (body->IsTrigger || &TopOf(body->GetObject()) != ground || !TakesPointer(body->GetObject()))
            continue;
        const Bounds& b = BoundsAt(i);
        if (std::fabs(dir.y) < 1e-6f) continue;
        // Where the press meets the plane of the body's top, and the outline's nearest point there.
        Vec3 q = origin + dir * ((b.Max.y - origin.y) / dir.y);
        // Clamping leaves a point already within the outline where it is and moves one outside to
        // the closest edge or corner.
        Vec3 p{std::clamp(q.x, b.Min.x, b.Max.x), b.Max.y, std::clamp(q.z, b.Min.z, b.Max.z)};
        Vec3 ps = camera->WorldToScreenPoint(p);
        float pixels = glm::length(Vec2(ps.x, ps.y) - screen);
        // Projecting a second point one unit along x measures how many pixels a world unit covers
        // here. At 80 pixels per unit, a world slop of 0.25 is 20 pixels, and the larger radius is
        // used.
        Vec3 step = camera->WorldToScreenPoint(p + Vec3(1.0f, 0.0f, 0.0f));
        float perUnit = glm::length(Vec2(step.x, step.y) - Vec2(ps.x, ps.y));
        float radius = std::max(PickSlopWorld * perUnit, slopPixels);
        if (pixels <= radius && pixels < nearest) {
            nearest = pixels;
            found = &body->GetObject();
        }
    }
    return found;
}

float Physics::PressHeight(Vec2 screen, const Object& object) {
    Camera* camera = _world.CameraAt(screen);
    float top = -std::numeric_limits<float>::infinity();
    if (!camera) return object.Position().y;
    Vec3 origin, dir;
    camera->ScreenPointToRay(screen, origin, dir);
    RefreshBounds();
    const Ray ray(origin, dir);
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BoxBody* body = _bodies[i];
        if (body->IsTrigger || &body->GetObject() != &object) continue;
        const Bounds& b = BoundsAt(i);
        top = std::max(top, b.Max.y);
        float tEnter;
        if (ray.Enters(b, camera->Far, tEnter)) best = std::min(best, tEnter);
        Bounds extent;
        if (ExtentBounds(*body, extent) && ray.Enters(extent, camera->Far, tEnter))
            best = std::min(best, tEnter);
    }
    // The ray's entry height comes first, then the highest top among the object's solid bodies,
    // then the object's own position when it has none.
    if (std::isfinite(best)) return origin.y + dir.y * best;
    return std::isfinite(top) ? top : object.Position().y;
}

void Physics::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Triggers) UpdateTriggers();
}

void Physics::UpdateTriggers() {
    RefreshBounds();
    // The pair loops read the cached bounds directly, so each body is visited here first to pick
    // up a changed Center or Size.
    for (size_t i = 0; i < _bodies.size(); ++i) BoundsAt(i);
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
            // A lasting overlap is already in the old set and stays silent. A pair that parts
            // drops out of the new set, so meeting again is reported again.
            if (!_contacts.count(key)) entered.push_back(key);
        }
    }
    // Stored before the callbacks run, so an Unregister made inside one removes its pairs from the
    // current set.
    _contacts = std::move(now);
    for (auto [trigger, other] : entered) {
        // Either side may have gone while earlier callbacks ran.
        if (std::find(_bodies.begin(), _bodies.end(), trigger) == _bodies.end()) continue;
        if (std::find(_bodies.begin(), _bodies.end(), other) == _bodies.end()) continue;
        Object& a = trigger->GetObject();
        Object& b = other->GetObject();
        for (size_t c = 0; c < a.ComponentCount(); ++c)
            if (a.ComponentAt(c)->IsActiveAndEnabled()) a.ComponentAt(c)->OnTriggerEnter(*other);
        // Both objects are told, each receiving the other's body, even though only one of the two
        // need be a trigger.
        for (size_t c = 0; c < b.ComponentCount(); ++c)
            if (b.ComponentAt(c)->IsActiveAndEnabled()) b.ComponentAt(c)->OnTriggerEnter(*trigger);
    }
}

}  // namespace eng
