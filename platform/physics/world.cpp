// PhysicsWorld: registration of components, the order of a step, poses read from and written to
// transforms, integration, mass properties and sleep. Pairs, contacts and events: pairs.cpp.
// Every loop runs over slot lists in an order fixed by the sequence of calls, never by addresses,
// so the same inputs give the same results bit for bit.
#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"  // the log, for bad poses
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_impl.h"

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
// root's scale applied to what lies under it), and o's accumulated scale.
void relativePose(const SceneObject* o, const SceneObject* root, Vec3& pos, Quat& rot, Vec3& scale) {
    const SceneObject* chain[32];
    int n = 0;
    for (const SceneObject* x = o; x && x != root && n < 32; x = x->parent()) chain[n++] = x;
    pos = Vec3(0.0f);
    rot = identityQuat();
    scale = root->lossyScale();
    for (int i = n - 1; i >= 0; --i) {
        pos += rot * (scale * chain[i]->localPosition());
        rot = rot * chain[i]->localRotation();
        scale *= chain[i]->localScale();
    }
}

}  // namespace

// --- registration ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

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
    return static_cast<int32_t>(colliders.size() - 1);
}

int32_t PhysicsWorld::Impl::newBody() {
    if (!freeBodies.empty()) {
        const int32_t s = freeBodies.back();
        freeBodies.pop_back();
        return s;
    }
    bodies.emplace_back();
    return static_cast<int32_t>(bodies.size() - 1);
}

void PhysicsWorld::addBody(RigidBody& b) {
    Impl& w = *impl_;
    const int32_t slot = w.newBody();
    BodyRec& r = w.bodies[static_cast<size_t>(slot)];
    r = BodyRec{};
    r.comp = &b;
    r.obj = &b.object();
    r.serial = w.nextSerial++;
    r.inUse = true;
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
    w.bodies[static_cast<size_t>(slot)].removed = true;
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
    c.worldIndex_ = slot;
    ++w.colliderCount;
    if (c.live()) w.joinCollider(slot);
}

void PhysicsWorld::removeCollider(BoxCollider& c) {
    Impl& w = *impl_;
    const int32_t slot = c.worldIndex_;
    if (slot < 0) return;
    w.leaveCollider(slot);
    w.colliders[static_cast<size_t>(slot)].removed = true;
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

void PhysicsWorld::touch(RigidBody& b) {
    if (b.worldIndex_ < 0) return;
    if (b.live())
        impl_->joinBody(b.worldIndex_);
    else
        impl_->leaveBody(b.worldIndex_);
}

void PhysicsWorld::wake(RigidBody& b) {
    if (b.worldIndex_ >= 0) impl_->wakeBody(b.worldIndex_);
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount; }
size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount; }

void PhysicsWorld::Impl::joinCollider(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.live >= 0) return;
    r.live = static_cast<int32_t>(liveColliders.size());
    liveColliders.push_back(slot);
    ++r.epoch;
    r.attachDirty = r.geomDirty = r.relDirty = r.moved = true;
    r.hasSweep = false;
    r.body = -1;
    r.motion = kStatic;
    broad.proxy(slot).serial = r.serial;
    broad.add(slot);
}

void PhysicsWorld::Impl::leaveCollider(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.live < 0) return;
    const int32_t last = liveColliders.back();
    liveColliders[static_cast<size_t>(r.live)] = last;
    colliders[static_cast<size_t>(last)].live = r.live;
    liveColliders.pop_back();
    r.live = -1;
    broad.remove(slot);
    detachFromBody(slot);
}

void PhysicsWorld::Impl::detachFromBody(int32_t slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.body < 0) return;
    BodyRec& b = bodies[static_cast<size_t>(r.body)];
    b.colliders.erase(std::find(b.colliders.begin(), b.colliders.end(), slot));
    b.massDirty = true;
    r.body = -1;
}

void PhysicsWorld::Impl::joinBody(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (b.live >= 0) return;
    b.live = static_cast<int32_t>(liveBodies.size());
    liveBodies.push_back(slot);
    b.poseDirty = b.massDirty = true;
    b.sleeping = false;
    b.comp->sleeping_ = false;
    b.restTime = 0.0f;
    b.kinematic = b.comp->kinematic_;
    // The colliders at and below the body's object may belong to it now.
    std::vector<SceneObject*>& stack = scratchObjects;
    stack.assign(1, b.obj);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& comp : o->components())
            if (auto* c = dynamic_cast<BoxCollider*>(comp.get()); c && c->worldIndex_ >= 0)
                colliders[static_cast<size_t>(c->worldIndex_)].attachDirty = true;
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
    // Its colliders go to the next body up, or become static.
    for (int32_t c : b.colliders) colliders[static_cast<size_t>(c)].attachDirty = true;
}

void PhysicsWorld::Impl::wakeBody(int32_t slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (!b.sleeping) return;
    const int32_t g = b.group;
    auto wakeOne = [](BodyRec& x) {
        x.sleeping = false;
        x.group = -1;
        x.restTime = 0.0f;
        x.comp->sleeping_ = false;
    };
    if (g < 0) {
        wakeOne(b);
        return;
    }
    for (int32_t m : groups[static_cast<size_t>(g)]) {
        BodyRec& x = bodies[static_cast<size_t>(m)];
        if (x.inUse && x.group == g) wakeOne(x);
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
        freeBodies.push_back(s);
    }
    pendingFreeBodies.clear();
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsWorld::step(float dt, std::vector<PhysicsEvent>& events) {
    if (!(dt > 0.0f)) return;
    Impl& w = *impl_;
    w.dt = dt;
    w.resolveAttachments();
    w.syncBodies();
    w.syncColliders();
    for (int32_t s : w.liveBodies) {
        BodyRec& b = w.bodies[static_cast<size_t>(s)];
        if (b.massDirty) w.updateMass(b);
    }
    w.integrateVelocities();
    w.updateBounds();
    w.findPairs();
    w.updatePairs(events);
    // This detection is the start of the next step's sweeps.
    for (int32_t s : w.liveColliders) {
        ColliderRec& r = w.colliders[static_cast<size_t>(s)];
        if (!r.moved) continue;
        r.sweepFrom = r.box.c;
        r.hasSweep = r.valid;
        r.moved = false;
    }
    w.solveAndIntegrate();
    w.sleepIslands();
    w.freePending();
}

void PhysicsWorld::Impl::resolveAttachments() {
    for (int32_t s : liveColliders) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (!r.attachDirty) continue;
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
        }
        r.body = bs;
        r.geomDirty = r.relDirty = r.moved = true;
    }
}

void PhysicsWorld::Impl::syncBodies() {
    for (size_t i = 0; i < liveBodies.size();) {
        const int32_t s = liveBodies[i];
        BodyRec& b = bodies[static_cast<size_t>(s)];
        if (b.obj->destroyed()) {
            // Destroyed objects leave at the end of the frame; the simulation lets go at once.
            leaveBody(s);
            continue;
        }
        ++i;
        if (b.comp->kinematic_ != b.kinematic) {
            b.kinematic = b.comp->kinematic_;
            wakeBody(s);
            b.restTime = 0.0f;
            for (int32_t c : b.colliders) colliders[static_cast<size_t>(c)].moved = true;
        }
        if (b.poseDirty || b.obj->transformVersion() != b.version) {
            // A transform write: the body is where its object now is (velocity kept).
            const Vec3 p = b.obj->position();
            const Quat q = b.obj->rotation();
            b.version = b.obj->transformVersion();
            b.poseDirty = false;
            if (finite(p) && finite(q)) {
                b.pos = p;
                b.rot = unit(q);
            }
            wakeBody(s);
            for (int32_t c : b.colliders) colliders[static_cast<size_t>(c)].geomDirty = true;
        }
    }
}

void PhysicsWorld::Impl::syncColliders() {
    for (size_t i = 0; i < liveColliders.size();) {
        const int32_t s = liveColliders[i];
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (r.obj->destroyed()) {
            leaveCollider(s);
            continue;
        }
        ++i;
        const BoxCollider& c = *r.comp;
        const bool reshaped = c.center != r.centerSeen || c.size != r.sizeSeen;
        if (reshaped) {
            r.centerSeen = c.center;
            r.sizeSeen = c.size;
            r.geomDirty = r.relDirty = true;
        }
        if (c.isTrigger != r.triggerSeen || r.trigger != c.isTrigger) {
            r.triggerSeen = r.trigger = c.isTrigger;
            r.moved = true;
            if (r.body >= 0) bodies[static_cast<size_t>(r.body)].massDirty = true;
        }
        r.friction = c.friction > 0.0f ? c.friction : 0.0f;  // negative (or not a number): no friction
        if (r.obj->transformVersion() != r.version) r.geomDirty = r.relDirty = true;
        const uint8_t motion = r.body < 0 ? kStatic : bodies[static_cast<size_t>(r.body)].kinematic ? kKinematic : kDynamic;
        if (motion != r.motion) {
            r.motion = motion;
            r.moved = true;
        }
        if (!r.geomDirty) continue;
        r.geomDirty = false;
        r.moved = true;
        if (r.body >= 0) {
            BodyRec& b = bodies[static_cast<size_t>(r.body)];
            if (r.relDirty) {
                Vec3 pos, scale;
                Quat rot;
                relativePose(r.obj, b.obj, pos, rot, scale);
                rot = unit(rot);
                const Vec3 centre = pos + rot * (scale * c.center), half = glm::abs(scale * c.size) * 0.5f;
                // A move of the whole body (the usual case) leaves this unchanged.
                if (centre != r.relCenter || rot != r.relRot || half != r.box.h) {
                    r.relCenter = centre;
                    r.relRot = rot;
                    r.box.h = half;
                    b.massDirty = true;
                }
            }
            r.box.c = b.pos + b.rot * r.relCenter;
            r.box.setRotation(b.rot * r.relRot);
        } else {
            r.box.c = r.obj->toWorld(c.center);
            const Quat q = r.obj->rotation();
            if (q != r.rotSeen) {
                r.rotSeen = q;
                r.box.setRotation(unit(q));
            }
            const Vec3 scale = r.obj->lossyScale();
            if (reshaped || scale != r.scaleSeen) {
                r.scaleSeen = scale;
                r.box.h = glm::abs(scale * c.size) * 0.5f;
            }
        }
        r.relDirty = false;
        r.version = r.obj->transformVersion();
        const bool ok = finite(r.box.c) && finite(r.box.h) && finite(r.box.ax[0]) && finite(r.box.ax[1]) && finite(r.box.ax[2]);
        if (!ok && !r.warned) {
            r.warned = true;
            r.obj->engine().log().write("physics: the collider of '" + r.obj->name() +
                                        "' has a position, rotation or size that is not a number; it takes no part until "
                                        "they are finite");
        }
        if (ok) r.warned = false;
        r.valid = ok;
    }
}

void PhysicsWorld::Impl::updateMass(BodyRec& b) {
    b.massDirty = false;
    // Mass spread over the solid colliders by volume (evenly when they have none); inertia per
    // unit mass about the centre of mass, in the body frame.
    float total = 0.0f;
    int solids = 0;
    for (int32_t s : b.colliders) {
        const ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (r.trigger) continue;
        ++solids;
        total += 8.0f * r.box.h.x * r.box.h.y * r.box.h.z;
    }
    if (solids == 0) {
        b.localCom = Vec3(0.0f);
        b.invInertia = glm::mat3(6.0f);  // a unit cube
        return;
    }
    auto weight = [&](const ColliderRec& r) {
        return total > 0.0f ? 8.0f * r.box.h.x * r.box.h.y * r.box.h.z / total : 1.0f / static_cast<float>(solids);
    };
    Vec3 com(0.0f);
    for (int32_t s : b.colliders) {
        const ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (!r.trigger) com += weight(r) * r.relCenter;
    }
    glm::mat3 I(0.0f);
    for (int32_t s : b.colliders) {
        const ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (r.trigger) continue;
        const float m = weight(r);
        const Vec3 h2 = r.box.h * r.box.h;
        const glm::mat3 local(glm::vec3(m / 3.0f * (h2.y + h2.z), 0, 0), glm::vec3(0, m / 3.0f * (h2.x + h2.z), 0),
                              glm::vec3(0, 0, m / 3.0f * (h2.x + h2.y)));
        const glm::mat3 R = glm::mat3_cast(r.relRot);
        const Vec3 d = r.relCenter - com;
        I += R * local * glm::transpose(R) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    b.localCom = com;
    const float det = glm::determinant(I);
    if (std::isfinite(det) && det > 1e-12f) {
        b.invInertia = glm::inverse(I);
    } else {
        // Flat or empty boxes: keep the axes that have inertia, lock the others.
        b.invInertia = glm::mat3(0.0f);
        for (int i = 0; i < 3; ++i) b.invInertia[i][i] = I[i][i] > 1e-9f ? 1.0f / I[i][i] : 0.0f;
    }
}

void PhysicsWorld::Impl::integrateVelocities() {
    const Vec3 g = world.gravity_;
    const PhysicsSettings& set = world.settings_;
    for (int32_t s : liveBodies) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        RigidBody& c = *b.comp;
        if (b.kinematic) {
            c.force_ = Vec3(0.0f);
            continue;
        }
        if (b.sleeping) continue;
        Vec3 v = c.velocity_, w = c.angularVelocity_;
        if (!finite(v)) v = Vec3(0.0f);
        if (!finite(w)) w = Vec3(0.0f);
        v += c.force_ * (dt / c.mass_);
        c.force_ = Vec3(0.0f);
        if (c.useGravity_) v += g * dt;
        v *= 1.0f / (1.0f + std::max(c.drag_, 0.0f) * dt);
        w *= 1.0f / (1.0f + std::max(c.angularDrag_, 0.0f) * dt);
        for (int i = 0; i < 3; ++i) {
            if (c.constraints_.freezePosition[i]) v[i] = 0.0f;
            if (c.constraints_.freezeRotation[i]) w[i] = 0.0f;
        }
        const float ws = glm::length(w);
        if (ws > set.maxAngularSpeed) w *= set.maxAngularSpeed / ws;
        b.v = v;
        b.w = w;
    }
}

void PhysicsWorld::Impl::updateBounds() {
    for (int32_t s : liveColliders) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        const BodyRec* b = r.motion == kDynamic ? &bodies[static_cast<size_t>(r.body)] : nullptr;
        const bool awake = b && !b->sleeping;
        if (!r.moved && !awake && r.box.c == r.sweepFrom) continue;
        r.moved = true;
        BroadPhase::Proxy& p = broad.proxy(s);
        p.serial = r.serial;
        p.body = r.body;
        p.motion = r.motion;
        p.trigger = r.trigger;
        p.moved = true;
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
}

void PhysicsWorld::Impl::solveAndIntegrate() {
    const PhysicsSettings& set = world.settings_;
    solverBodies.clear();
    solverOwner.clear();
    solverBodies.emplace_back();  // slot 0: the immovable body
    solverOwner.push_back(-1);
    for (int32_t s : liveBodies) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        b.solver = 0;
        if (b.kinematic || b.sleeping) continue;
        const RigidBody& c = *b.comp;
        SolverBody sb;
        sb.v = b.v;
        sb.w = b.w;
        const float invM = 1.0f / c.mass_;
        const glm::mat3 R = glm::mat3_cast(b.rot);
        sb.invI = R * (b.invInertia * invM) * glm::transpose(R);
        for (int i = 0; i < 3; ++i) {
            sb.invMass[i] = c.constraints_.freezePosition[i] ? 0.0f : invM;
            if (c.constraints_.freezeRotation[i]) {
                for (int j = 0; j < 3; ++j) sb.invI[i][j] = sb.invI[j][i] = 0.0f;
            }
        }
        b.solver = static_cast<int32_t>(solverBodies.size());
        solverBodies.push_back(sb);
        solverOwner.push_back(s);
    }
    const size_t n = solverBodies.size();
    islandParent.resize(n);
    for (size_t i = 0; i < n; ++i) islandParent[i] = static_cast<int32_t>(i);
    auto find = [&](int32_t x) {
        while (islandParent[static_cast<size_t>(x)] != x) {
            islandParent[static_cast<size_t>(x)] = islandParent[static_cast<size_t>(islandParent[static_cast<size_t>(x)])];
            x = islandParent[static_cast<size_t>(x)];
        }
        return x;
    };

    SolverSettings ss;
    ss.velocityIterations = set.velocityIterations;
    ss.positionIterations = set.positionIterations;
    solver.begin(solverBodies, dt, ss);
    for (Pair& p : pairs) {
        if (p.trigger || p.m.count == 0) continue;
        const ColliderRec& A = colliders[static_cast<size_t>(p.a)];
        const ColliderRec& B = colliders[static_cast<size_t>(p.b)];
        const int32_t sa = A.body >= 0 ? bodies[static_cast<size_t>(A.body)].solver : 0;
        const int32_t sb = B.body >= 0 ? bodies[static_cast<size_t>(B.body)].solver : 0;
        if (sa == 0 && sb == 0) continue;
        const Vec3 ca = A.body >= 0 ? bodies[static_cast<size_t>(A.body)].com() : Vec3(0.0f);
        const Vec3 cb = B.body >= 0 ? bodies[static_cast<size_t>(B.body)].com() : Vec3(0.0f);
        solver.add(sa, sb, ca, cb, p.m, std::min(A.friction, B.friction), &p.imp);
        if (sa != 0 && sb != 0) {
            const int32_t ra = find(sa), rb = find(sb);
            if (ra != rb) islandParent[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
        }
    }
    solver.solve();
    solver.finish();
    for (size_t i = 0; i < n; ++i) islandParent[i] = find(static_cast<int32_t>(i));

    for (size_t k = 1; k < n; ++k) {
        BodyRec& b = bodies[static_cast<size_t>(solverOwner[k])];
        RigidBody& c = *b.comp;
        const SolverBody& sb = solverBodies[k];
        Vec3 v = sb.v, w = sb.w;
        const Vec3 com = b.com() + (v + sb.vp) * dt;
        const Quat rot = integrateRotation(b.rot, w + sb.wp, dt);
        if (!finite(com) || !finite(rot) || !finite(v) || !finite(w)) {
            if (!b.warnedNonFinite) {
                b.warnedNonFinite = true;
                b.obj->engine().log().write("physics: the body of '" + b.obj->name() +
                                            "' got a velocity that is not a number; it was stopped");
            }
            v = w = Vec3(0.0f);
        } else {
            b.rot = rot;
            b.pos = com - rot * b.localCom;
        }
        b.v = c.velocity_ = v;
        b.w = c.angularVelocity_ = w;
        b.obj->setPosition(b.pos);
        b.obj->setRotation(b.rot);
        b.version = b.obj->transformVersion();
        placeColliders(b);
    }
}

void PhysicsWorld::Impl::placeColliders(BodyRec& b) {
    for (int32_t s : b.colliders) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.box.c = b.pos + b.rot * r.relCenter;
        r.box.setRotation(b.rot * r.relRot);
        r.version = r.obj->transformVersion();
    }
}

void PhysicsWorld::Impl::sleepIslands() {
    const PhysicsSettings& set = world.settings_;
    const size_t n = solverBodies.size();
    if (n <= 1) return;
    const float lin2 = set.sleepLinearSpeed * set.sleepLinearSpeed;
    const float ang2 = set.sleepAngularSpeed * set.sleepAngularSpeed;
    // Least rest time of each island, kept at its root's slot.
    std::vector<float>& least = islandRest;
    least.assign(n, 1e30f);
    for (size_t k = 1; k < n; ++k) {
        BodyRec& b = bodies[static_cast<size_t>(solverOwner[k])];
        const bool resting = glm::dot(b.v, b.v) < lin2 && glm::dot(b.w, b.w) < ang2;
        b.restTime = resting ? b.restTime + dt : 0.0f;
        const size_t root = static_cast<size_t>(islandParent[k]);
        least[root] = std::min(least[root], b.restTime);
    }
    if (!set.allowSleep) return;
    islandGroup.assign(n, -1);
    for (size_t k = 1; k < n; ++k) {
        const size_t root = static_cast<size_t>(islandParent[k]);
        if (least[root] < set.sleepTime) continue;
        const int32_t slot = solverOwner[k];
        BodyRec& b = bodies[static_cast<size_t>(slot)];
        if (islandGroup[root] < 0) {
            if (!freeGroups.empty()) {
                islandGroup[root] = freeGroups.back();
                freeGroups.pop_back();
            } else {
                islandGroup[root] = static_cast<int32_t>(groups.size());
                groups.emplace_back();
            }
        }
        b.group = islandGroup[root];
        groups[static_cast<size_t>(b.group)].push_back(slot);
        b.sleeping = true;
        b.comp->sleeping_ = true;
        b.v = b.w = Vec3(0.0f);
        b.comp->velocity_ = b.comp->angularVelocity_ = Vec3(0.0f);
    }
}

}  // namespace zy
