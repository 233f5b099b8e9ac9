// Pairs and events: the pairs the broad phase finds are kept from step to step; each step they
// are tested again where something moved, and their touching state turns into the events:
//   trigger pair (a trigger and a collider, a body on at least one side): entry once, when the
//     overlap begins (swept over the step, so a fast mover cannot skip a thin volume);
//   solid pair (a dynamic body on at least one side): begin, stay on every step while touching
//     (a sleeping pair too), end when apart, when a side stops taking part (disabled,
//     deactivated, destroyed, switched kind) or when the pair stops mattering.
// Events come out in pair order, which follows the sequence of steps, never addresses.
#include <algorithm>

#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_impl.h"
#include "platform/scene/scene_object.h"

namespace zy {

using namespace phys;

bool PhysicsWorld::Impl::awakeDynamic(const ColliderRec& c) const {
    return c.motion == kDynamic && !bodies[static_cast<size_t>(c.body)].sleeping;
}

void PhysicsWorld::Impl::wakeCollider(const ColliderRec& c) {
    if (c.body >= 0 && c.live >= 0 && bodies[static_cast<size_t>(c.body)].live >= 0) wakeBody(c.body);
}

void PhysicsWorld::Impl::findPairs() {
    if (!anyMoved) return;  // nothing moved: every pair is as it was
    newPairs.clear();
    broad.findPairs([&](int32_t sa, uint32_t ka, int32_t sb, uint32_t kb) {
        if (ka > kb) {
            std::swap(sa, sb);
            std::swap(ka, kb);
        }
        const uint64_t key = static_cast<uint64_t>(ka) << 32 | kb;
        // The pair last made or found for either side is usually the one (a box on the ground).
        for (int32_t s : {sa, sb}) {
            const int32_t h = pairHint[static_cast<size_t>(s)];
            if (h >= 0 && static_cast<size_t>(h) < pairs.size() && pairs[static_cast<size_t>(h)].key == key) {
                pairs[static_cast<size_t>(h)].seen = true;
                return;
            }
        }
        const int32_t idx = pairIndex.find(key);
        if (idx == PairMap::kNone) {
            newPairs.push_back({key, sa, sb});
        } else {
            pairs[static_cast<size_t>(idx)].seen = true;
            pairHint[static_cast<size_t>(sb)] = idx;
        }
    });
    // New pairs in the order of their keys (registration order), whatever order they were found in.
    std::sort(newPairs.begin(), newPairs.end(), [](const NewPair& x, const NewPair& y) { return x.key < y.key; });
    for (const NewPair& n : newPairs) {
        if (pairIndex.find(n.key) != PairMap::kNone) continue;  // reported twice
        const ColliderRec& A = colliders[static_cast<size_t>(n.a)];
        const ColliderRec& B = colliders[static_cast<size_t>(n.b)];
        pairIndex.set(n.key, static_cast<int32_t>(pairs.size()));
        pairHint[static_cast<size_t>(n.a)] = pairHint[static_cast<size_t>(n.b)] = static_cast<int32_t>(pairs.size());
        pairs.emplace_back();
        contacts.emplace_back();
        Pair& p = pairs.back();
        p.key = n.key;
        p.a = n.a;
        p.b = n.b;
        p.epochA = A.epoch;
        p.epochB = B.epoch;
        p.compA = A.comp;
        p.compB = B.comp;
        p.trigger = A.trigger || B.trigger;
        p.seen = true;
    }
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
        contacts[i] = contacts.back();
        pairIndex.set(pairs[i].key, static_cast<int32_t>(i));
    }
    pairs.pop_back();
    contacts.pop_back();
}

void PhysicsWorld::Impl::updatePairs(std::vector<PhysicsEvent>& events) {
    wokeInPairs = false;
    solvePairs.clear();
    fastPairs.clear();
    for (size_t i = 0; i < pairs.size();) {
        if (i + kPrefetchAhead < pairs.size() && pairs[i + kPrefetchAhead].seen) {
            // A pair to be tested again: its second collider and its contact are asked for early.
            prefetchRecord(colliders[static_cast<size_t>(pairs[i + kPrefetchAhead].b)]);
            prefetchRecord(contacts[i + kPrefetchAhead]);
        }
        Pair& p = pairs[i];
        if (!p.seen && !pairDirty[static_cast<size_t>(p.a)] && !pairDirty[static_cast<size_t>(p.b)]) {
            // Neither side moved, joined or left, and nothing else about the pair changes it:
            // its state holds.
            if (!p.trigger && p.touching) events.push_back({PhysicsEvent::ContactStay, p.compA, p.compB});
            if (solvable(p)) solvePairs.push_back(static_cast<int32_t>(i));
            ++i;
            continue;
        }
        ColliderRec& A = colliders[static_cast<size_t>(p.a)];
        ColliderRec& B = colliders[static_cast<size_t>(p.b)];
        PairContact& pc = contacts[i];
        const bool dead = A.live < 0 || B.live < 0 || !A.valid || !B.valid;
        if (!dead && (A.epoch != p.epochA || B.epoch != p.epochB || p.trigger != (A.trigger || B.trigger))) {
            // A side left and came back, or turned trigger or solid, since the last step: what
            // was between them has ended; whatever is between them now is new.
            if (!p.trigger && p.touching) events.push_back({PhysicsEvent::ContactEnd, A.comp, B.comp});
            p.touching = false;
            pc.m.count = 0;
            pc.stampA = 0;
            p.count = 0;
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
        p.dynamicA = A.motion == kDynamic;
        p.dynamicB = B.motion == kDynamic;
        p.ownerA = A.body;
        p.ownerB = B.body;
        p.friction = std::min(A.friction, B.friction);
        const bool was = p.touching;
        if (p.seen) {
            if (p.trigger)
                updateTrigger(p, A, B, events);
            else
                updateContact(p, pc, A, B);
        }
        if (!p.trigger) {
            if (p.touching)
                events.push_back({was ? PhysicsEvent::ContactStay : PhysicsEvent::ContactBegin, A.comp, B.comp});
            else if (was)
                events.push_back({PhysicsEvent::ContactEnd, A.comp, B.comp});
        }
        if (p.seen && p.fast && !p.trigger && p.dynamicA != p.dynamicB) fastPairs.push_back(static_cast<int32_t>(i));
        p.seen = false;
        if (solvable(p)) solvePairs.push_back(static_cast<int32_t>(i));
        ++i;
    }
    for (int32_t s : pairDirtyList) pairDirty[static_cast<size_t>(s)] = 0;
    pairDirtyList.clear();
    if (wokeInPairs) {
        // A body woke after some of its pairs were passed: list again, in pair order.
        solvePairs.clear();
        for (size_t i = 0; i < pairs.size(); ++i)
            if (solvable(pairs[i])) solvePairs.push_back(static_cast<int32_t>(i));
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

namespace {

// How far a point of box b can have gone from where it was when the box was `was`, through the turn
// (each axis's change times the half size along it), not counting the shift of the centre.
float turnReach(const Box& b, const Box& was) {
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Vec3 d = glm::abs(b.ax[i] - was.ax[i]);
        r += b.h[i] * (d.x + d.y + d.z);
    }
    return r;
}

}  // namespace

bool PhysicsWorld::Impl::carried(const PairContact& pc, const Box& a, const Box& b) {
    // The same sizes, and no point of either box gone by more than kKeepMove against the other.
    if (!sameBits(a.h, pc.boxA.h) || !sameBits(b.h, pc.boxB.h)) return false;
    const Vec3 apart = glm::abs((b.c - pc.boxB.c) - (a.c - pc.boxA.c));
    const float moved = apart.x + apart.y + apart.z;
    return moved <= kKeepMove && moved + turnReach(a, pc.boxA) + turnReach(b, pc.boxB) <= kKeepMove;
}

void PhysicsWorld::Impl::updateContact(Pair& p, PairContact& pc, ColliderRec& A, ColliderRec& B) {
    // How far the two can close in during this step: contact points that far out are kept, so
    // the solver stops them at touching instead of letting them sink in.
    float reach = kSpeculative;
    p.fast = false;
    for (const ColliderRec* c : {&A, &B}) {
        if (!awakeDynamic(*c)) continue;
        const BodyRec& b = bodies[static_cast<size_t>(c->body)];
        const float move =
            (glm::length(b.v) + glm::length(b.w) * (glm::length(c->box.c - b.com()) + c->box.radius())) * dt;
        reach += move;
        // A candidate for the fast-solid limit (the solve rarely speeds a body up much).
        if (move > 0.25f * std::min({c->box.h.x, c->box.h.y, c->box.h.z})) p.fast = true;
    }
    Manifold m;
    const uint8_t previous = pc.m.count > 0 ? pc.m.feature : 0;
    // The last manifold made still holds while the last step used it (its feature is the one to
    // keep) and the reach it was made with covers this step's.
    const bool keeps = pc.stampA != 0 && previous == (pc.made.count > 0 ? pc.made.feature : 0) && reach <= pc.reach;
    if (keeps && pc.stampA == A.boxStamp && pc.stampB == B.boxStamp) {
        m = pc.made;  // neither box changed since it was made
    } else if (keeps && carried(pc, A.box, B.box)) {
        // Both boxes moved as one since it was made: the points go with them.
        const Vec3 dA = A.box.c - pc.boxA.c, dB = B.box.c - pc.boxB.c;
        const Vec3 shift = 0.5f * (dA + dB), apart = dB - dA;
        m = pc.made;
        const float closer = glm::dot(m.n, apart);
        for (int i = 0; i < m.count; ++i) {
            m.pts[i].p += shift;
            m.pts[i].sep += closer;
        }
    } else {
        pc.reach = reach * kReachSpare;
        collideBoxes(A.box, B.box, pc.reach, m, previous);
        pc.made = m;
        pc.boxA = A.box;
        pc.boxB = B.box;
        pc.stampA = A.boxStamp;
        pc.stampB = B.boxStamp;
    }
    // Warm start: points of the same features keep their impulses; failing that, an old point
    // close by hands its impulses on (each old point once). The friction patch carries over
    // while the normal stays about the same.
    ContactImpulses imp;
    bool used[4] = {false, false, false, false};
    int matched[4] = {-1, -1, -1, -1};
    bool touching = false;
    for (int i = 0; i < m.count; ++i) {
        for (int j = 0; j < pc.m.count; ++j) {
            if (!used[j] && pc.imp.id[j] == m.pts[i].id) {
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
        for (int j = 0; j < pc.m.count; ++j) {
            if (used[j]) continue;
            const Vec3 d = pc.m.pts[j].p - m.pts[i].p;
            const float d2 = glm::dot(d, d);
            if (d2 < best) best = d2, matched[i] = j;
        }
        if (matched[i] >= 0) used[matched[i]] = true;
    }
    const bool sameNormal = pc.m.count > 0 && glm::dot(m.n, pc.m.n) > 0.95f;
    for (int i = 0; i < m.count; ++i) {
        imp.id[i] = m.pts[i].id;
        if (sameNormal && matched[i] >= 0) imp.n[i] = pc.imp.n[matched[i]];
    }
    if (sameNormal) {
        imp.t1 = pc.imp.t1;
        imp.t2 = pc.imp.t2;
        imp.twist = pc.imp.twist;
    }
    if (m.count > 0 || p.touching) {
        // A sleeping body wakes when an awake body meets it, or when a static or kinematic
        // collider is moved against it. Two sleeping bodies never wake each other.
        auto pushes = [&](const ColliderRec& c) { return awakeDynamic(c) || (c.motion != kDynamic && c.moved); };
        if (A.motion == kDynamic && !awakeDynamic(A) && pushes(B)) wakeCollider(A);
        if (B.motion == kDynamic && !awakeDynamic(B) && pushes(A)) wakeCollider(B);
    }
    pc.m = m;
    pc.imp = imp;
    p.count = static_cast<uint8_t>(m.count);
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
