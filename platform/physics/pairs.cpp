// Pairs and events: the pairs the broad phase finds are kept from step to step; each step they
// are tested again where something moved, and their touching state turns into the events:
//   trigger pair (a trigger and a collider, a body on at least one side): entry once, when the
//     overlap begins (swept over the step, so a fast mover cannot skip a thin volume);
//   solid pair (a dynamic body on at least one side): begin, stay on every step while touching
//     (a sleeping pair too), end when apart, when a side stops taking part (disabled,
//     deactivated, destroyed, switched kind) or when the pair stops mattering.
// Events come out in pair order, which follows the sequence of steps, never addresses.
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_impl.h"

namespace zy {

using namespace phys;

bool PhysicsWorld::Impl::awakeDynamic(const ColliderRec& c) const {
    return c.motion == kDynamic && !bodies[static_cast<size_t>(c.body)].sleeping;
}

void PhysicsWorld::Impl::wakeCollider(const ColliderRec& c) {
    if (c.body >= 0 && c.live >= 0 && bodies[static_cast<size_t>(c.body)].live >= 0) wakeBody(c.body);
}

void PhysicsWorld::Impl::findPairs() {
    bool any = false;
    for (int32_t s : liveColliders)
        if (colliders[static_cast<size_t>(s)].moved) {
            any = true;
            break;
        }
    if (!any) return;  // nothing moved: every pair is as it was
    broad.findPairs([&](int32_t sa, int32_t sb) {
        if (colliders[static_cast<size_t>(sa)].serial > colliders[static_cast<size_t>(sb)].serial) std::swap(sa, sb);
        const ColliderRec& A = colliders[static_cast<size_t>(sa)];
        const ColliderRec& B = colliders[static_cast<size_t>(sb)];
        const uint64_t key = static_cast<uint64_t>(A.serial) << 32 | B.serial;
        int32_t idx = pairIndex.find(key);
        if (idx == PairMap::kNone) {
            idx = static_cast<int32_t>(pairs.size());
            pairs.emplace_back();
            Pair& p = pairs.back();
            p.key = key;
            p.a = sa;
            p.b = sb;
            p.epochA = A.epoch;
            p.epochB = B.epoch;
            p.trigger = A.trigger || B.trigger;
            pairIndex.set(key, idx);
        }
        pairs[static_cast<size_t>(idx)].seen = true;
    });
}

void PhysicsWorld::Impl::removePair(size_t i, std::vector<PhysicsEvent>& events) {
    Pair& p = pairs[i];
    if (!p.trigger && p.touching) {
        const ColliderRec& A = colliders[static_cast<size_t>(p.a)];
        const ColliderRec& B = colliders[static_cast<size_t>(p.b)];
        events.push_back({PhysicsEvent::ContactEnd, A.comp, B.comp});
        // A resting body whose support went away must notice.
        wakeCollider(A);
        wakeCollider(B);
    }
    pairIndex.erase(p.key);
    if (i + 1 != pairs.size()) {
        pairs[i] = pairs.back();
        pairIndex.set(pairs[i].key, static_cast<int32_t>(i));
    }
    pairs.pop_back();
}

void PhysicsWorld::Impl::updatePairs(std::vector<PhysicsEvent>& events) {
    for (size_t i = 0; i < pairs.size();) {
        Pair& p = pairs[i];
        ColliderRec& A = colliders[static_cast<size_t>(p.a)];
        ColliderRec& B = colliders[static_cast<size_t>(p.b)];
        const bool dead = A.live < 0 || B.live < 0 || !A.valid || !B.valid;
        if (!dead && (A.epoch != p.epochA || B.epoch != p.epochB || p.trigger != (A.trigger || B.trigger))) {
            // A side left and came back, or turned trigger or solid, since the last step: what
            // was between them has ended; whatever is between them now is new.
            if (!p.trigger && p.touching) events.push_back({PhysicsEvent::ContactEnd, A.comp, B.comp});
            p.touching = false;
            p.m.count = 0;
            p.epochA = A.epoch;
            p.epochB = B.epoch;
            p.trigger = A.trigger || B.trigger;
        }
        if (dead || !pairRelevant(A.motion, A.trigger, A.body, B.motion, B.trigger, B.body) ||
            (!p.seen && (A.moved || B.moved))) {
            // Gone, no longer mattering, or moved apart (the broad phase no longer sees them).
            removePair(i, events);
            continue;
        }
        const bool was = p.touching;
        if (p.seen) {
            if (p.trigger)
                updateTrigger(p, A, B, events);
            else
                updateContact(p, A, B);
        }
        if (!p.trigger) {
            if (p.touching)
                events.push_back({was ? PhysicsEvent::ContactStay : PhysicsEvent::ContactBegin, A.comp, B.comp});
            else if (was)
                events.push_back({PhysicsEvent::ContactEnd, A.comp, B.comp});
        }
        p.seen = false;
        ++i;
    }
}

void PhysicsWorld::Impl::updateTrigger(Pair& p, ColliderRec& A, ColliderRec& B, std::vector<PhysicsEvent>& events) {
    const bool now = boxesOverlap(A.box, B.box);
    bool entered = false;
    if (!p.touching) {
        if (now) {
            entered = true;
        } else {
            // Not overlapping now, but perhaps in between: test the step's relative motion.
            const Vec3 dA = A.hasSweep ? A.box.c - A.sweepFrom : Vec3(0.0f);
            const Vec3 dB = B.hasSweep ? B.box.c - B.sweepFrom : Vec3(0.0f);
            const Vec3 d = dB - dA;
            if (d != Vec3(0.0f)) entered = boxesOverlapSwept(A.box, B.box, d);
        }
    }
    p.touching = now;
    if (entered) {
        const bool aIsTrigger = A.trigger;
        events.push_back({PhysicsEvent::TriggerEnter, aIsTrigger ? A.comp : B.comp, aIsTrigger ? B.comp : A.comp});
    }
}

void PhysicsWorld::Impl::updateContact(Pair& p, ColliderRec& A, ColliderRec& B) {
    // How far the two can close in during this step: contact points that far out are kept, so
    // the solver stops them at touching instead of letting them sink in.
    float reach = kSpeculative;
    for (const ColliderRec* c : {&A, &B}) {
        if (!awakeDynamic(*c)) continue;
        const BodyRec& b = bodies[static_cast<size_t>(c->body)];
        reach += (glm::length(b.v) + glm::length(b.w) * (glm::length(c->box.c - b.com()) + c->box.radius())) * dt;
    }
    Manifold m;
    collideBoxes(A.box, B.box, reach, m, p.m.count > 0 ? p.m.feature : 0);
    // Warm start: points of the same features keep their impulses; failing that, an old point
    // close by hands its impulses on (each old point once). The friction patch carries over
    // while the normal stays about the same.
    ContactImpulses imp;
    bool used[4] = {false, false, false, false};
    int matched[4] = {-1, -1, -1, -1};
    bool touching = false;
    for (int i = 0; i < m.count; ++i) {
        for (int j = 0; j < p.m.count; ++j) {
            if (!used[j] && p.imp.id[j] == m.pts[i].id) {
                matched[i] = j;
                used[j] = true;
                break;
            }
        }
        if (m.pts[i].sep <= kTouchSlop) touching = true;
    }
    const float near2 = kWarmMatch * kWarmMatch;
    for (int i = 0; i < m.count; ++i) {
        if (matched[i] >= 0) continue;
        float best = near2;
        for (int j = 0; j < p.m.count; ++j) {
            if (used[j]) continue;
            const Vec3 d = p.m.pts[j].p - m.pts[i].p;
            const float d2 = glm::dot(d, d);
            if (d2 < best) best = d2, matched[i] = j;
        }
        if (matched[i] >= 0) used[matched[i]] = true;
    }
    const bool sameNormal = p.m.count > 0 && glm::dot(m.n, p.m.n) > 0.95f;
    for (int i = 0; i < m.count; ++i) {
        imp.id[i] = m.pts[i].id;
        if (sameNormal && matched[i] >= 0) imp.n[i] = p.imp.n[matched[i]];
    }
    if (sameNormal) {
        imp.t1 = p.imp.t1;
        imp.t2 = p.imp.t2;
        imp.twist = p.imp.twist;
    }
    if (m.count > 0 || p.touching) {
        // A sleeping body wakes when an awake body meets it, or when a static or kinematic
        // collider is moved against it. Two sleeping bodies never wake each other.
        auto pushes = [&](const ColliderRec& c) { return awakeDynamic(c) || (c.motion != kDynamic && c.moved); };
        if (A.motion == kDynamic && !awakeDynamic(A) && pushes(B)) wakeCollider(A);
        if (B.motion == kDynamic && !awakeDynamic(B) && pushes(A)) wakeCollider(B);
    }
    p.m = m;
    p.imp = imp;
    p.touching = touching;
}

void PhysicsWorld::touchingPairs(std::vector<TouchingPair>& out) const {
    for (const Pair& p : impl_->pairs) {
        if (!p.touching) continue;
        out.push_back({impl_->colliders[static_cast<size_t>(p.a)].comp, impl_->colliders[static_cast<size_t>(p.b)].comp,
                       p.trigger});
    }
}

}  // namespace zy
