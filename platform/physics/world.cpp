// PhysicsWorld: registration of components, the order of a step, poses read from the
// transforms and the bounds of the broad phase. Mass, integration, solve, write-back and sleep
// are in motion.cpp; pairs, contacts and events in pairs.cpp.
// Every loop runs over slot lists in an order fixed by the sequence of calls, never by addresses,
// so the same inputs give the same results bit for bit.
#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/log.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_impl.h"
#include "platform/scene/scene_object.h"

namespace zy {

using namespace phys;

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// q as a unit quaternion; one that is unit already is kept bit for bit (no creeping rotation).
Quat unit(Quat q) {
    const float l2 = glm::dot(q, q);
    if (std::fabs(l2 - 1.0f) < 1e-6f) return q;
    const float l = std::sqrt(l2);
    return l > 1e-12f && std::isfinite(l) ? q / l : identityQuat();
}

// Pose of object `o` in the frame of its ancestor `root` (root's position and rotation, with
// root's scale applied to what lies under it), and o's accumulated scale. False when root is no
// longer above o (o was re-parented).
bool relativePose(const SceneObject* o, const SceneObject* root, Vec3& pos, Quat& rot, Vec3& scale) {
    constexpr int kDeep = 32;
    const SceneObject* chain[kDeep];
    int n = 0;
    const SceneObject* x = o;
    for (; x && x != root; x = x->parent()) {
        if (n < kDeep) chain[n] = x;
        ++n;
    }
    if (x != root) return false;
    if (n > kDeep) {
        // Deeper than any scene of ours: from the world transforms (a little less exact).
        const Quat inv = glm::inverse(root->rotation());
        pos = inv * (o->position() - root->position());
        rot = inv * o->rotation();
        scale = o->lossyScale();
        return true;
    }
    pos = Vec3(0.0f);
    rot = identityQuat();
    scale = root->lossyScale();
    for (int i = n - 1; i >= 0; --i) {
        pos += rot * (scale * chain[i]->localPosition());
        rot = rot * chain[i]->localRotation();
        scale *= chain[i]->localScale();
    }
    return true;
}

}  // namespace

// --- registration ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Log& log) : log_(log), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl::~Impl() {
    for (auto& w : watches)
        if (w && w->obj && w->obj->transformWatcher() == w.get()) w->obj->setTransformWatcher(nullptr);
}

void PhysicsWorld::setGravity(Vec3 g) {
    if (g == gravity_) return;
    gravity_ = g;
    for (int32_t s : impl_->liveBodies) impl_->wakeBody(s);
}

int32_t PhysicsWorld::Impl::newCollider() {
    if (!freeColliders.empty()) {
        const int32_t s = freeColliders.back();
        freeColliders.pop_back();
        return s;
    }
    colliders.emplace_back();
    boundsStamp.push_back(0);
    pairDirty.push_back(0);
    pairHint.push_back(-1);
    return static_cast<int32_t>(colliders.size() - 1);
}

int32_t PhysicsWorld::Impl::newBody() {
    if (!freeBodies.empty()) {
        const int32_t s = freeBodies.back();
        freeBodies.pop_back();
        return s;
    }
    bodies.emplace_back();
    bodyAwake.push_back(0);
    bodySolver.push_back(0);
    return static_cast<int32_t>(bodies.size() - 1);
}

PhysicsWorld::Impl::ObjectWatch& PhysicsWorld::Impl::watchOf(SceneObject& o) {
    // Only this world sets watchers on the objects of its components.
    if (auto* w = static_cast<ObjectWatch*>(o.transformWatcher())) return *w;
    int32_t index;
    if (!freeWatches.empty()) {
        index = freeWatches.back();
        freeWatches.pop_back();
    } else {
        index = static_cast<int32_t>(watches.size());
        watches.push_back(std::make_unique<ObjectWatch>());
    }
    ObjectWatch& w = *watches[static_cast<size_t>(index)];
    w.impl = this;
    w.obj = &o;
    w.index = index;
    w.body = -1;
    w.colliders.clear();
    w.pending = false;
    o.setTransformWatcher(&w);
    return w;
}

void PhysicsWorld::Impl::unwatch(SceneObject& o) {
    auto* w = static_cast<ObjectWatch*>(o.transformWatcher());
    if (!w || w->body >= 0 || !w->colliders.empty()) return;
    o.setTransformWatcher(nullptr);
    w->obj = nullptr;
    // A listed watch is let go when the list is read.
    if (!w->pending) freeWatches.push_back(w->index);
}

void PhysicsWorld::addBody(RigidBody& b) {
    Impl& w = *impl_;
    const int32_t slot = w.newBody();
    BodyRec& r = w.bodies[static_cast<size_t>(slot)];
    r = BodyRec{};
    r.comp = &b;
    r.obj = &b.object();
    r.inUse = true;
    w.watchOf(*r.obj).body = slot;
    b.worldIndex_ = slot;
    b.sleeping_ = false;
    ++w.bodyCount;
    if (b.live()) w.joinBody(slot);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    Impl& w = *impl_;
    const int32_t slot = b.worldIndex_;
    if (slot < 0) return;
    w.leaveBody(slot);
    BodyRec& r = w.bodies[static_cast<size_t>(slot)];
    r.removed = true;
    w.watchOf(*r.obj).body = -1;
    w.unwatch(*r.obj);
    w.pendingFreeBodies.push_back(slot);
    b.worldIndex_ = -1;
    --w.bodyCount;
}

void PhysicsWorld::addCollider(BoxCollider& c) {
    Impl& w = *impl_;
    const int32_t slot = w.newCollider();
    ColliderRec& r = w.colliders[static_cast<size_t>(slot)];
    r = ColliderRec{};
    r.comp = &c;
    r.obj = &c.object();
    r.serial = w.nextSerial++;
    r.inUse = true;
    w.watchOf(*r.obj).colliders.push_back(slot);
    c.worldIndex_ = slot;
    ++w.colliderCount;
    if (c.live()) w.joinCollider(slot);
}

void PhysicsWorld::removeCollider(BoxCollider& c) {
    Impl& w = *impl_;
    const int32_t slot = c.worldIndex_;
    if (slot < 0) return;
    w.leaveCollider(slot);
    ColliderRec& r = w.colliders[static_cast<size_t>(slot)];
    r.removed = true;
    std::vector<int32_t>& list = w.watchOf(*r.obj).colliders;
    if (auto it = std::find(list.begin(), list.end(), slot); it != list.end()) list.erase(it);
    w.unwatch(*r.obj);
    w.pendingFreeColliders.push_back(slot);
    c.worldIndex_ = -1;
    --w.colliderCount;
}

void PhysicsWorld::touch(BoxCollider& c) {
    if (c.worldIndex_ < 0) return;
    if (c.live())
        impl_->joinCollider(c.worldIndex_);
    else
        impl_->leaveCollider(c.worldIndex_);
}

void PhysicsWorld::fieldsChanged(BoxCollider& c) {
    if (c.worldIndex_ >= 0 && impl_->colliders[static_cast<size_t>(c.worldIndex_)].live >= 0)
        impl_->markCollider(c.worldIndex_);
}

void PhysicsWorld::touch(RigidBody& b) {
    if (b.worldIndex_ < 0) return;
    if (b.live())
        impl_->joinBody(b.worldIndex_);
    else
        impl_->leaveBody(b.worldIndex_);
    impl_->markBody(b.worldIndex_);  // a kinematic switch is read at the next step
}

void PhysicsWorld::settingsChanged(RigidBody& b) {
    if (b.worldIndex_ < 0) return;
    impl_->bodies[static_cast<size_t>(b.worldIndex_)].settingsDirty = true;
    impl_->markBody(b.worldIndex_);
}

void PhysicsWorld::wake(RigidBody& b) {
    if (b.worldIndex_ >= 0) impl_->wakeBody(b.worldIndex_);
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount; }
size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount; }

void PhysicsWorld::Impl::markCollider(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.queued) return;
    r.queued = true;
    colliderQueue.push_back(slot);
}

void PhysicsWorld::Impl::markAttach(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    r.attachDirty = true;
    if (r.attachQueued) return;
    r.attachQueued = true;
    attachQueue.push_back(slot);
}

void PhysicsWorld::Impl::markBody(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (b.queued) return;
    b.queued = true;
    bodyQueue.push_back(slot);
}

void PhysicsWorld::Impl::markPairs(int32_t slot) {
    if (pairDirty[static_cast<size_t>(slot)]) return;
    pairDirty[static_cast<size_t>(slot)] = 1;
    pairDirtyList.push_back(slot);
}

void PhysicsWorld::Impl::joinCollider(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.live >= 0) return;
    r.live = 0;
    ++r.epoch;
    r.geomDirty = r.relDirty = r.moved = true;
    markAttach(slot);
    markCollider(slot);
    markPairs(slot);
    r.hasSweep = false;
    r.body = -1;
    r.motion = kStatic;
    r.rotSeen = Quat(0.0f, 0.0f, 0.0f, 0.0f);
    r.scaleSeen = Vec3(0.0f);
    broad.proxy(slot).serial = r.serial;
    broad.add(slot);
}

void PhysicsWorld::Impl::leaveCollider(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.live < 0) return;
    r.live = -1;
    markPairs(slot);
    broad.remove(slot);
    detachFromBody(slot);
}

void PhysicsWorld::Impl::detachFromBody(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.body < 0) return;
    BodyRec& b = bodies[static_cast<size_t>(r.body)];
    b.colliders.erase(slot);
    b.massDirty = true;
    markBody(r.body);
    r.body = -1;
}

void PhysicsWorld::Impl::joinBody(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (b.live >= 0) return;
    b.live = static_cast<int32_t>(liveBodies.size());
    liveBodies.push_back(slot);
    b.poseDirty = b.massDirty = b.settingsDirty = true;
    b.objectInSync = false;
    markBody(slot);
    b.sleeping = false;
    b.comp->sleeping_ = false;
    b.restTime = 0.0f;
    b.kinematic = b.comp->kinematic_;
    refreshAwake(slot);
    // The colliders at and below the body's object may belong to it now.
    std::vector<SceneObject*>& stack = scratchObjects;
    stack.assign(1, b.obj);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& comp : o->components())
            if (auto* c = dynamic_cast<BoxCollider*>(comp.get()); c && c->worldIndex_ >= 0) markAttach(c->worldIndex_);
        for (SceneObject* ch : o->children()) stack.push_back(ch);
    }
}

void PhysicsWorld::Impl::leaveBody(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (b.live < 0) return;
    wakeBody(slot);
    const int32_t last = liveBodies.back();
    liveBodies[static_cast<size_t>(b.live)] = last;
    bodies[static_cast<size_t>(last)].live = b.live;
    liveBodies.pop_back();
    b.live = -1;
    refreshAwake(slot);
    // Its colliders go to the next body up, or become static.
    for (int32_t c : b.colliders) markAttach(c);
}

void PhysicsWorld::Impl::refreshAwake(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    const bool listed = b.live >= 0 && !b.sleeping;
    bodyAwake[static_cast<size_t>(slot)] = listed && !b.kinematic ? 1 : 0;
    if (listed == (b.awake >= 0)) return;
    if (listed) {
        b.awake = static_cast<int32_t>(awakeBodies.size());
        awakeBodies.push_back(slot);
    } else {
        const int32_t last = awakeBodies.back();
        awakeBodies[static_cast<size_t>(b.awake)] = last;
        bodies[static_cast<size_t>(last)].awake = b.awake;
        awakeBodies.pop_back();
        b.awake = -1;
    }
}

void PhysicsWorld::Impl::wakeBody(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (!b.sleeping) return;
    wokeInPairs = true;
    const int32_t g = b.group;
    auto wakeOne = [this](int32_t s) {
        BodyRec& x = bodies[static_cast<size_t>(s)];
        x.sleeping = false;
        x.group = -1;
        x.restTime = 0.0f;
        x.comp->sleeping_ = false;
        refreshAwake(s);
    };
    if (g < 0) {
        wakeOne(slot);
        return;
    }
    for (int32_t m : groups[static_cast<size_t>(g)]) {
        BodyRec& x = bodies[static_cast<size_t>(m)];
        if (x.inUse && x.group == g) wakeOne(m);
    }
    groups[static_cast<size_t>(g)].clear();
    freeGroups.push_back(g);
}

void PhysicsWorld::Impl::freePending() {
    // Pairs of removed colliders ended in this step's pair pass; their slots can be reused.
    for (int32_t s : pendingFreeColliders) {
        colliders[static_cast<size_t>(s)] = ColliderRec{};
        freeColliders.push_back(s);
    }
    pendingFreeColliders.clear();
    for (int32_t s : pendingFreeBodies) {
        bodies[static_cast<size_t>(s)] = BodyRec{};
        bodyAwake[static_cast<size_t>(s)] = 0;
        freeBodies.push_back(s);
    }
    pendingFreeBodies.clear();
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsWorld::step(float dt, std::vector<PhysicsEvent>& events) {
    if (!(dt > 0.0f)) return;
    Impl& w = *impl_;
    w.dt = dt;
    ++w.stepStamp;
    w.boundsList.clear();
    // Read what changed since the last step: moved and destroyed objects, attachments, bodies,
    // colliders, masses.
    w.takeMovedObjects();
    w.resolveAttachments();
    w.syncBodies();
    w.syncColliders();
    w.updateMasses();
    w.integrateVelocities();
    // Find pairs: bounds, the broad phase, then each pair's contact points and events.
    w.updateBounds();
    w.findPairs();
    w.updatePairs(events);
    w.startSweeps();
    // Build islands, solve them, integrate, write back, sleep.
    w.addWokenBodies();
    w.buildIslands();
    w.solveIslands();
    w.limitFastMotion();
    w.integratePositions();
    w.writeBack();
    w.sleepIslands();
    w.freePending();
}

void PhysicsWorld::Impl::updateMasses() {
    for (int32_t s : bodyQueue) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        b.queued = false;
        if (b.live >= 0 && b.massDirty) updateMass(b);
    }
    bodyQueue.clear();
}

void PhysicsWorld::Impl::startSweeps() {
    // This detection is the start of the next step's sweeps.
    for (size_t i = 0; i < boundsList.size(); ++i) {
        if (i + kPrefetchAhead < boundsList.size())
            prefetchRecord(colliders[static_cast<size_t>(boundsList[i + kPrefetchAhead])]);
        ColliderRec& r = colliders[static_cast<size_t>(boundsList[i])];
        if (!r.moved) continue;
        r.sweepFrom = r.box.c;
        r.hasSweep = r.valid;
        r.moved = false;
    }
}

void PhysicsWorld::Impl::takeMovedObjects() {
    // A transform write: the bodies and colliders on the object are looked at in this step.
    for (int32_t i : movedObjects) {
        ObjectWatch& w = *watches[static_cast<size_t>(i)];
        w.pending = false;
        if (!w.obj) {
            freeWatches.push_back(i);
            continue;
        }
        if (w.body >= 0) markBody(w.body);
        for (int32_t c : w.colliders) markCollider(c);
    }
    movedObjects.clear();
}

void PhysicsWorld::Impl::resolveAttachments() {
    for (int32_t s : attachQueue) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.attachQueued = false;
        if (r.live < 0 || !r.attachDirty) continue;
        r.attachDirty = false;
        RigidBody* rb = r.comp->attachedBody();
        int32_t bs = -1;
        if (rb && rb->worldIndex_ >= 0 && bodies[static_cast<size_t>(rb->worldIndex_)].live >= 0) bs = rb->worldIndex_;
        if (bs == r.body) continue;
        detachFromBody(s);
        if (bs >= 0) {
            BodyRec& b = bodies[static_cast<size_t>(bs)];
            b.colliders.push_back(s);
            b.massDirty = true;
            markBody(bs);
        }
        r.body = bs;
        r.geomDirty = r.relDirty = r.moved = true;
        markCollider(s);
        r.rotSeen = Quat(0.0f, 0.0f, 0.0f, 0.0f);  // the box is rebuilt in full
        r.scaleSeen = Vec3(0.0f);
    }
    attachQueue.clear();
}

void PhysicsWorld::Impl::syncBodies() {
    // Destroyed objects leave the scene at the end of the frame; the simulation lets go at once
    // (their watch lists them when they are destroyed).
    for (size_t i = 0; i < bodyQueue.size(); ++i) {
        const int32_t s = bodyQueue[i];
        BodyRec& b = bodies[static_cast<size_t>(s)];
        if (b.live < 0) continue;
        if (b.obj->destroyed()) {
            leaveBody(s);
            continue;
        }
        if (b.settingsDirty) readSettings(b);
        if (b.comp->kinematic_ != b.kinematic) {
            b.kinematic = b.comp->kinematic_;
            wakeBody(s);
            refreshAwake(s);
            b.restTime = 0.0f;
            for (int32_t c : b.colliders) {
                colliders[static_cast<size_t>(c)].moved = true;
                markCollider(c);
            }
        }
        if (b.poseDirty || b.obj->transformVersion() != b.version) {
            // A transform write: the body is where its object now is (velocity kept).
            const Vec3 p = b.obj->position();
            const Quat q = b.obj->rotation();
            b.version = b.obj->transformVersion();
            b.poseDirty = false;
            b.objectInSync = false;
            if (finite(p) && finite(q)) {
                b.pos = p;
                b.rot = unit(q);
                b.warnedNonFinite = false;
            } else if (!b.warnedNonFinite) {
                b.warnedNonFinite = true;
                world.log_.write("physics: the body of '" + b.obj->name() +
                                 "' was moved to a position or rotation that is not a number; it stays where it was");
            }
            wakeBody(s);
            for (int32_t c : b.colliders) {
                colliders[static_cast<size_t>(c)].geomDirty = true;
                markCollider(c);
            }
        }
    }
}

void PhysicsWorld::Impl::readSettings(BodyRec& b) {
    b.settingsDirty = false;
    RigidBody& c = *b.comp;
    b.v = b.vShown = c.velocity_;
    b.w = b.wShown = c.angularVelocity_;
    b.mass = c.mass_;
    b.drag = c.drag_;
    b.angularDrag = c.angularDrag_;
    b.useGravity = c.useGravity_;
    b.constraints = c.constraints_;
    b.force += c.force_;
    c.force_ = Vec3(0.0f);
}

void PhysicsWorld::Impl::syncColliders() {
    // Only the colliders listed: moved, changed by a setter, joined, attached anew or destroyed.
    for (size_t i = 0; i < colliderQueue.size(); ++i) updateCollider(colliderQueue[i]);
    colliderQueue.clear();
}

void PhysicsWorld::Impl::updateCollider(int32_t s) {
    ColliderRec& r = colliders[static_cast<size_t>(s)];
    r.queued = false;
    if (r.live < 0) return;
    if (r.obj->destroyed()) {
        const int32_t body = r.body;
        leaveCollider(s);
        // Its body's object went with it (a body's colliders are at or below it).
        if (body >= 0 && bodies[static_cast<size_t>(body)].obj->destroyed()) leaveBody(body);
        return;
    }
    listBounds(s);
    const BoxCollider& c = *r.comp;
    const bool reshaped = c.center_ != r.centerSeen || c.size_ != r.sizeSeen;
    if (reshaped) {
        r.centerSeen = c.center_;
        r.sizeSeen = c.size_;
        r.geomDirty = r.relDirty = true;
    }
    if (c.isTrigger_ != r.trigger) {
        r.trigger = c.isTrigger_;
        r.moved = true;
        if (r.body >= 0) {
            bodies[static_cast<size_t>(r.body)].massDirty = true;
            markBody(r.body);
        }
    }
    const float friction = c.friction_ > 0.0f ? c.friction_ : 0.0f;  // negative (or not a number): none
    if (friction != r.friction) {
        r.friction = friction;
        markPairs(s);  // the pairs carry it to the solve
    }
    if (r.obj->transformVersion() != r.version) r.geomDirty = r.relDirty = true;
    const uint8_t motion = r.body < 0 ? kStatic : bodies[static_cast<size_t>(r.body)].kinematic ? kKinematic : kDynamic;
    if (motion != r.motion) {
        r.motion = motion;
        r.moved = true;
    }
    if (!r.geomDirty) return;
    r.geomDirty = false;
    r.moved = true;
    if (r.body >= 0 && r.relDirty) {
        BodyRec& b = bodies[static_cast<size_t>(r.body)];
        Vec3 pos, scale;
        Quat rot;
        if (relativePose(r.obj, b.obj, pos, rot, scale)) {
            rot = unit(rot);
            const Vec3 centre = pos + rot * (scale * c.center_), half = glm::abs(scale * c.size_) * 0.5f;
            // A move of the whole body (the usual case) leaves this unchanged.
            if (centre != r.relCenter || rot != r.relRot || half != r.box.h) {
                r.relCenter = centre;
                r.relRot = rot;
                r.box.h = half;
                b.massDirty = true;
                markBody(r.body);
            }
        } else {
            // Taken out from under its body: static until the next look-up finds another.
            detachFromBody(s);
            r.motion = kStatic;
            markAttach(s);
            r.rotSeen = Quat(0.0f, 0.0f, 0.0f, 0.0f);
            r.scaleSeen = Vec3(0.0f);
        }
    }
    if (r.body >= 0) {
        const BodyRec& b = bodies[static_cast<size_t>(r.body)];
        r.box.c = b.pos + b.rot * r.relCenter;
        r.box.setRotation(b.rot * r.relRot);
    } else {
        r.box.c = r.obj->toWorld(c.center_);
        const Quat q = r.obj->rotation();
        if (q != r.rotSeen) {
            r.rotSeen = q;
            r.box.setRotation(unit(q));
        }
        const Vec3 scale = r.obj->lossyScale();
        if (reshaped || scale != r.scaleSeen) {
            r.scaleSeen = scale;
            r.box.h = glm::abs(scale * c.size_) * 0.5f;
        }
    }
    r.boxStamp = ++boxStamps;
    r.relDirty = false;
    r.version = r.obj->transformVersion();
    const bool ok =
        finite(r.box.c) && finite(r.box.h) && finite(r.box.ax[0]) && finite(r.box.ax[1]) && finite(r.box.ax[2]);
    if (!ok && !r.warned) {
        r.warned = true;
        world.log_.write("physics: the collider of '" + r.obj->name() +
                         "' has a position, rotation or size that is not a number; it takes no part until "
                         "they are finite");
    }
    if (ok) r.warned = false;
    r.valid = ok;
}

void PhysicsWorld::Impl::listBounds(int32_t collider) {
    if (boundsStamp[static_cast<size_t>(collider)] == stepStamp) return;
    boundsStamp[static_cast<size_t>(collider)] = stepStamp;
    boundsList.push_back(collider);
}

void PhysicsWorld::Impl::updateBounds() {
    // The listed colliders: looked at by this step's sync, fallen asleep after the last step's
    // move, and those of the awake dynamic bodies (listed by the integration).
    anyMoved = false;
    size_t keep = 0;
    for (size_t i = 0; i < boundsList.size(); ++i) {
        if (i + kPrefetchAhead < boundsList.size())
            prefetchRecord(colliders[static_cast<size_t>(boundsList[i + kPrefetchAhead])]);
        if (i + kPrefetchAhead / 2 < boundsList.size()) {
            // Half as far ahead the collider has arrived: its body is asked for.
            const int32_t body = colliders[static_cast<size_t>(boundsList[i + kPrefetchAhead / 2])].body;
            if (body >= 0) prefetchRecord(bodies[static_cast<size_t>(body)]);
        }
        const int32_t s = boundsList[i];
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (r.live < 0) continue;
        const BodyRec* b = r.motion == kDynamic ? &bodies[static_cast<size_t>(r.body)] : nullptr;
        const bool awake = b && !b->sleeping;
        if (!r.moved && !awake && r.box.c == r.sweepFrom) continue;
        boundsList[keep++] = s;
        r.moved = true;
        anyMoved = true;
        markPairs(s);
        BroadPhase::Proxy& p = broad.proxy(s);
        p.serial = r.serial;
        p.body = r.body;
        p.motion = r.motion;
        p.trigger = r.trigger;
        broad.markMoved(s);
        if (!r.valid) {
            p.box = {Vec3(3e38f), Vec3(-3e38f)};  // empty: meets nothing
            continue;
        }
        Aabb box = r.box.bounds();
        // Touching pairs (points up to kTouchSlop apart) must always meet in the broad phase.
        box.lo -= Vec3(kTouchSlop);
        box.hi += Vec3(kTouchSlop);
        if (r.hasSweep) {
            const Vec3 d = r.sweepFrom - r.box.c;
            if (glm::length(d) > world.settings_.maxSweep) {
                r.hasSweep = false;  // a jump, not a motion
            } else {
                box.lo = glm::min(box.lo, box.lo + d);
                box.hi = glm::max(box.hi, box.hi + d);
            }
        }
        if (awake) {
            // Room for the motion of this step: speculative contacts need the pair in advance.
            const Vec3 dv = b->v * dt;
            box.lo += glm::min(dv, Vec3(0.0f));
            box.hi += glm::max(dv, Vec3(0.0f));
            const float e = kSpeculative + glm::length(b->w) * (glm::length(r.box.c - b->com()) + r.box.radius()) * dt;
            box.lo -= Vec3(e);
            box.hi += Vec3(e);
        }
        p.box = box;
    }
    boundsList.resize(keep);
}

}  // namespace zy
