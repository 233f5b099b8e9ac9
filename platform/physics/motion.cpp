// Motion: mass properties, integration of velocities (force, gravity, drag, constraints), the
// contact solve, moving the bodies and writing their transforms back, and sleep. The order of a
// step is in world.cpp; pairs and their manifolds come from pairs.cpp.
#include <algorithm>
#include <cassert>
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

}  // namespace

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

void PhysicsWorld::Impl::addSolverBody(int32_t slot) {
    const BodyRec& b = bodies[static_cast<size_t>(slot)];
    SolverBody sb;
    sb.v = b.v;
    sb.w = b.w;
    const float invM = 1.0f / b.mass;
    const glm::mat3 R = glm::mat3_cast(b.rot);
    sb.invI = R * (b.invInertia * invM) * glm::transpose(R);
    for (int i = 0; i < 3; ++i) {
        sb.invMass[i] = b.constraints.freezePosition[i] ? 0.0f : invM;
        if (b.constraints.freezeRotation[i]) {
            for (int j = 0; j < 3; ++j) sb.invI[i][j] = sb.invI[j][i] = 0.0f;
        }
    }
    bodySolver[static_cast<size_t>(slot)] = static_cast<int32_t>(solverBodies.size());
    solverBodies.push_back(sb);
    solverOwner.push_back(slot);
    solverCom.push_back(b.com());
}

void PhysicsWorld::Impl::integrateVelocities() {
    const Vec3 g = world.gravity_;
    const PhysicsSettings& set = world.settings_;
    // Two lists are made here too, while each body is at hand: the colliders whose bounds this
    // step renews (those fallen asleep after the last step's move, and those of the awake
    // bodies, which move with the step), and the solve's bodies (nothing before the solve
    // changes what they take; bodies woken by the pair pass are added after it).
    for (int32_t c : settledColliders) listBounds(c);
    settledColliders.clear();
    solverBodies.clear();
    solverOwner.clear();
    solverBodies.emplace_back();  // slot 0: the immovable body
    solverOwner.push_back(-1);
    solverCom.assign(1, Vec3(0.0f));
    for (int32_t s : awakeBodies) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        bodySolver[static_cast<size_t>(s)] = 0;
        if (b.kinematic) {
            b.force = Vec3(0.0f);
            continue;
        }
        if (b.sleeping) continue;
        Vec3 v = b.v, w = b.w;
        if (!finite(v)) v = Vec3(0.0f);
        if (!finite(w)) w = Vec3(0.0f);
        v += b.force * (dt / b.mass);
        b.force = Vec3(0.0f);
        if (b.useGravity) v += g * dt;
        v *= 1.0f / (1.0f + std::max(b.drag, 0.0f) * dt);
        w *= 1.0f / (1.0f + std::max(b.angularDrag, 0.0f) * dt);
        for (int i = 0; i < 3; ++i) {
            if (b.constraints.freezePosition[i]) v[i] = 0.0f;
            if (b.constraints.freezeRotation[i]) w[i] = 0.0f;
        }
        const float ws = glm::length(w);
        if (ws > set.maxAngularSpeed) w *= set.maxAngularSpeed / ws;
        b.v = v;
        b.w = w;
        for (int32_t c : b.colliders) listBounds(c);
        addSolverBody(s);
    }
    integratedBodies = awakeBodies.size();
}

void PhysicsWorld::Impl::addWokenBodies() {
    // Bodies woken by the pair pass join the solve (awake bodies are only added to since the
    // integration).
    for (size_t k = integratedBodies; k < awakeBodies.size(); ++k) {
        const int32_t s = awakeBodies[k];
        const BodyRec& b = bodies[static_cast<size_t>(s)];
        bodySolver[static_cast<size_t>(s)] = 0;
        if (!b.kinematic && !b.sleeping) addSolverBody(s);
    }
}

int32_t PhysicsWorld::Impl::islandRoot(int32_t x) {
    while (islandParent[static_cast<size_t>(x)] != x) {
        islandParent[static_cast<size_t>(x)] = islandParent[static_cast<size_t>(islandParent[static_cast<size_t>(x)])];
        x = islandParent[static_cast<size_t>(x)];
    }
    return x;
}

void PhysicsWorld::Impl::buildIslands() {
    // The contacts with an awake side, their solver bodies joined into islands (union-find over
    // the solver slots; every slot ends pointing at its island's root, the least slot in it).
    const size_t n = solverBodies.size();
    islandParent.resize(n);
    for (size_t i = 0; i < n; ++i) islandParent[i] = static_cast<int32_t>(i);
    solveList.clear();
    auto solverOf = [&](int32_t body) {
        return body >= 0 && bodyAwake[static_cast<size_t>(body)] ? bodySolver[static_cast<size_t>(body)] : 0;
    };
    for (int32_t i : solvePairs) {
        const Pair& p = pairs[static_cast<size_t>(i)];
        assert(p.ownerA == colliders[static_cast<size_t>(p.a)].body &&
               p.ownerB == colliders[static_cast<size_t>(p.b)].body);
        const int32_t sa = solverOf(p.ownerA), sb = solverOf(p.ownerB);
        if (sa == 0 && sb == 0) continue;
        solveList.push_back({i, sa, sb, p.ownerA, p.ownerB, p.friction, 0});
        if (sa != 0 && sb != 0) {
            const int32_t ra = islandRoot(sa), rb = islandRoot(sb);
            if (ra != rb) islandParent[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
        }
    }
    for (size_t i = 0; i < n; ++i) islandParent[i] = islandRoot(static_cast<int32_t>(i));
    // Grouped by island (a stable counting sort: each island keeps the pairs' order).
    islandStart.assign(n + 1, 0);
    for (SolveEntry& e : solveList) {
        e.island = islandParent[static_cast<size_t>(e.sa != 0 ? e.sa : e.sb)];
        ++islandStart[static_cast<size_t>(e.island) + 1];
    }
    for (size_t i = 1; i <= n; ++i) islandStart[i] += islandStart[i - 1];
    solveOrder.resize(solveList.size());
    for (size_t k = 0; k < solveList.size(); ++k)
        solveOrder[static_cast<size_t>(islandStart[static_cast<size_t>(solveList[k].island)]++)] =
            static_cast<int32_t>(k);
}

void PhysicsWorld::Impl::solveIslands() {
    // One island at a time, each as soon as its contacts are made, so its data stays in the cache.
    const PhysicsSettings& set = world.settings_;
    SolverSettings ss;
    ss.velocityIterations = set.velocityIterations;
    ss.positionIterations = set.positionIterations;
    solver.begin(solverBodies, dt, ss);
    // A moving side's centre is at hand with its solver body; an immovable one's is read.
    auto centre = [&](int32_t slot, int32_t body) {
        return slot != 0   ? solverCom[static_cast<size_t>(slot)]
               : body >= 0 ? bodies[static_cast<size_t>(body)].com()
                           : Vec3(0.0f);
    };
    // Small islands (a box on the ground) are solved a few together, so that the solver's four
    // lanes have contacts to fill them.
    constexpr size_t kSolveGroup = 16;
    for (size_t k = 0; k < solveOrder.size();) {
        const int32_t island = solveList[static_cast<size_t>(solveOrder[k])].island;
        for (; k < solveOrder.size() && solveList[static_cast<size_t>(solveOrder[k])].island == island; ++k) {
            const SolveEntry& e = solveList[static_cast<size_t>(solveOrder[k])];
            const Vec3 ca = centre(e.sa, e.bodyA), cb = centre(e.sb, e.bodyB);
            PairContact& pc = contacts[static_cast<size_t>(e.pair)];
            solver.add(e.sa, e.sb, ca, cb, pc.m, e.friction, &pc.imp);
        }
        if (solver.pending() >= kSolveGroup || k == solveOrder.size()) solver.solve();
    }
}

void PhysicsWorld::Impl::integratePositions() {
    // The world's own records: each solved body moved by its velocity (and its position
    // correction) over the part of the step it moves, its rest time kept up, the least of each
    // island's going to its root's slot for the sleep that follows. What the components and
    // objects must be told is listed for the write-back (a body at rest keeps its pose bit for
    // bit from step to step until it sleeps, and is not written).
    const PhysicsSettings& set = world.settings_;
    const size_t n = solverBodies.size();
    const float lin2 = set.sleepLinearSpeed * set.sleepLinearSpeed;
    const float ang2 = set.sleepAngularSpeed * set.sleepAngularSpeed;
    islandRest.assign(n, 1e30f);
    writeBacks.clear();
    for (size_t k = 1; k < n; ++k) {
        BodyRec& b = bodies[static_cast<size_t>(solverOwner[k])];
        const SolverBody& sb = solverBodies[k];
        Vec3 v = sb.v, w = sb.w;
        const float part = solverToi[k] * dt;  // the whole step unless a fast solid was held back
        const Vec3 com = b.com() + (v + sb.vp) * part;
        const Quat rot = integrateRotation(b.rot, w + sb.wp, part);
        bool poseChanged = false;
        if (!finite(com) || !finite(rot) || !finite(v) || !finite(w)) {
            if (!b.warnedNonFinite) {
                b.warnedNonFinite = true;
                world.log_.write("physics: the body of '" + b.obj->name() +
                                 "' got a velocity that is not a number; it was stopped");
            }
            v = w = Vec3(0.0f);
        } else {
            const Vec3 pos = com - rot * b.localCom;
            poseChanged = !sameBits(pos, b.pos) || !sameBits(rot, b.rot);
            b.rot = rot;
            b.pos = pos;
        }
        uint8_t what = 0;
        if (!b.objectInSync || poseChanged) what |= kWritePose;
        if (!b.objectInSync || !sameBits(v, b.vShown) || !sameBits(w, b.wShown)) what |= kWriteVelocity;
        b.v = v;
        b.w = w;
        const bool resting = glm::dot(v, v) < lin2 && glm::dot(w, w) < ang2;
        b.restTime = resting ? b.restTime + dt : 0.0f;
        float& least = islandRest[static_cast<size_t>(islandParent[k])];
        least = std::min(least, b.restTime);
        if (what) writeBacks.push_back({solverOwner[k], what});
    }
}

void PhysicsWorld::Impl::writeBack() {
    // The components and objects, scattered over the heap, after the world's records: only what
    // they show that changed.
    for (size_t k = 0; k < writeBacks.size(); ++k) {
        if (k + kPrefetchAhead < writeBacks.size()) {
            const WriteBack& ahead = writeBacks[k + kPrefetchAhead];
            const BodyRec& a = bodies[static_cast<size_t>(ahead.body)];
            if (ahead.what & kWriteVelocity) __builtin_prefetch(a.comp, 1);
            if (ahead.what & kWritePose) a.obj->prefetchTransform();
        }
        BodyRec& b = bodies[static_cast<size_t>(writeBacks[k].body)];
        if (writeBacks[k].what & kWriteVelocity) {
            b.comp->velocity_ = b.vShown = b.v;
            b.comp->angularVelocity_ = b.wShown = b.w;
        }
        if (writeBacks[k].what & kWritePose) {
            // The world's own write: nothing on this object needs looking at again for it
            // (objects below it still hear of it through their own watches).
            TransformWatcher* watch = b.obj->transformWatcher();
            b.obj->setTransformWatcher(nullptr);
            b.obj->setPosition(b.pos);
            b.obj->setRotation(b.rot);
            b.obj->setTransformWatcher(watch);
            b.version = b.obj->transformVersion();
            placeColliders(b);
        }
        b.objectInSync = true;
    }
}

namespace {

// Time in [0, 1] at which a sphere of radius `r` moving from `from` by `d` first touches box `b`;
// -1 when it does not within the move, or when it touches it at the start already.
float sphereEntry(Vec3 from, Vec3 d, float r, const Box& b) {
    float t0 = -1e30f, t1 = 1e30f;
    const Vec3 rel = from - b.c;
    for (int i = 0; i < 3; ++i) {
        const float q = glm::dot(rel, b.ax[i]), e = glm::dot(d, b.ax[i]), h = b.h[i] + r;
        if (std::fabs(e) < 1e-12f) {
            if (std::fabs(q) >= h) return -1.0f;
            continue;
        }
        float ta = (-h - q) / e, tb = (h - q) / e;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1.0f;
    }
    return t0 >= 0.0f && t0 <= 1.0f ? t0 : -1.0f;
}

}  // namespace

void PhysicsWorld::Impl::limitFastMotion() {
    // A solid that moves further in a step than a quarter of its smallest size can be turned
    // past what the speculative contacts hold (they are linear in the motion, a spin is not).
    // Its collider's centre is then not let closer than that quarter to a static or kinematic
    // solid: the body stops at that time of the step, keeping its velocity, and the next step's
    // contacts meet it on the side it came from.
    solverToi.assign(solverBodies.size(), 1.0f);
    for (int32_t i : fastPairs) {
        const Pair& p = pairs[static_cast<size_t>(i)];
        const ColliderRec& A = colliders[static_cast<size_t>(p.a)];
        const ColliderRec& B = colliders[static_cast<size_t>(p.b)];
        const bool aMoves = A.motion == kDynamic;
        const ColliderRec& m = aMoves ? A : B;
        const ColliderRec& o = aMoves ? B : A;
        if (m.live < 0 || o.live < 0 || !m.valid || !o.valid || !bodyAwake[static_cast<size_t>(m.body)]) continue;
        const BodyRec& b = bodies[static_cast<size_t>(m.body)];
        const int32_t slot = bodySolver[static_cast<size_t>(m.body)];
        const SolverBody& sb = solverBodies[static_cast<size_t>(slot)];
        const float r = 0.5f * std::min({m.box.h.x, m.box.h.y, m.box.h.z});
        const Vec3 com = b.com() + (sb.v + sb.vp) * dt;
        const Quat rot = integrateRotation(b.rot, sb.w + sb.wp, dt);
        const Vec3 d = com + rot * (m.relCenter - b.localCom) - m.box.c;
        if (!(glm::dot(d, d) > r * r)) continue;  // slow (or not a number): the contacts hold it
        const float t = sphereEntry(m.box.c, d, r, o.box);
        if (t >= 0.0f) {
            float& toi = solverToi[static_cast<size_t>(slot)];
            toi = std::min(toi, t);
        }
    }
}

void PhysicsWorld::Impl::placeColliders(BodyRec& b) {
    for (int32_t s : b.colliders) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.box.c = b.pos + b.rot * r.relCenter;
        r.box.setRotation(b.rot * r.relRot);
        r.boxStamp = ++boxStamps;
        r.version = r.obj->transformVersion();
    }
}

void PhysicsWorld::Impl::sleepIslands() {
    const PhysicsSettings& set = world.settings_;
    const size_t n = solverBodies.size();
    if (n <= 1) return;
    if (!set.allowSleep) return;
    const std::vector<float>& least = islandRest;  // kept up by the write-back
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
        refreshAwake(slot);
        // Moved in this step's write-back: their bounds follow at the next step.
        for (int32_t c : b.colliders) settledColliders.push_back(c);
        b.v = b.w = b.vShown = b.wShown = Vec3(0.0f);
        b.comp->velocity_ = b.comp->angularVelocity_ = Vec3(0.0f);
    }
}

}  // namespace zy
