// bench_physics: our physics against Bullet on the box workloads of the physics yardstick
// (bench/README.md, "Workloads"), in one process, the same steps on both sides:
//   W1 rest      N dynamic boxes dropped onto a static ground, 600 steps
//   W1-awake     W1 with sleeping switched off on both sides (the solver against the solver)
//   W2 triggers  N static trigger boxes, 20 kinematic movers teleported through them, 600 steps
//   W3 debris    270 cubes in ten blocks, kinematic until step 10, then falling under drag, 300 steps
// stdout: one line per workload and size,
//   <workload> N=<n> ours_ms=<ms per step> bullet_ms=<ms per step> ratio=<ours/bullet>
// stderr: event counts and end states of both sides. A count that differs from the expected one
// (W2), a W1 box that does not end at rest on the ground, or a result of ours that differs
// between runs fails the program (exit 1).
// Times are medians over the runs (--runs N, default 3; --n N keeps the W1 lines of that size only; the runs of a
// workload's sizes are interleaved, so the sizes are timed side by side), each step
// including its pre-action and its event pass (ours makes its events in the step; the bench's counting of them
// and its sleep check are not timed; `--warmup`: one uncounted run of each first). `--ours` leaves Bullet out
// (for profiling ours; the lines then carry ours_ms only, and the comparisons with Bullet's results are skipped).
// `--game` adds a line for a scene shaped like the game's road (ours only):
//   G1 N=<live colliders> ours_ms=<ms per step>
// Built for the browser (emcmake, bench_physics.js under node) it has no Bullet and runs as with
// `--ours`; bench_physics_web.sh runs it beside the web's physics engines.
#ifdef ZY_BENCH_BULLET
#include <btBulletDynamicsCommon.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace {

using zy::Vec3;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 0.02f;
constexpr float kGravity = -500.0f;

struct Counts {
    long begin = 0, stay = 0, end = 0;
    bool operator==(const Counts& o) const { return begin == o.begin && stay == o.stay && end == o.end; }
    std::string str() const { return std::to_string(begin) + "/" + std::to_string(stay) + "/" + std::to_string(end); }
};

struct Result {
    double ms = 0.0;         // per step
    Counts events;           // contacts (W1, W3) or trigger overlaps (W2)
    long triggerEnters = 0;  // ours: TriggerEnter events (W2)
    float minY = 0.0f, maxY = 0.0f;
    int standing = 0;      // bodies ending above y 2 (W3: the top layer of each block, 90 when they stand)
    int allAsleepAt = -1;  // first step after which every dynamic body sleeps
    uint64_t hash = 0;     // of the final poses (ours), for run-to-run equality
};

// Touching-state bookkeeping of the event pass: begin / stay / end from the pairs that touch
// in each step (used for Bullet, and for our trigger overlaps, which have no stay or end events).
class TouchTracker {
public:
    void beginStep() {
        ++step_;
        now_.clear();
    }
    void touching(uint64_t key) {
        auto [it, fresh] = last_.try_emplace(key, step_);
        if (!fresh && it->second == step_ - 1)
            ++counts.stay;
        else
            ++counts.begin;
        it->second = step_;
        now_.push_back(key);
    }
    void endStep() {
        for (uint64_t k : prev_) {
            auto it = last_.find(k);
            if (it != last_.end() && it->second != step_) {
                ++counts.end;
                last_.erase(it);
            }
        }
        std::swap(prev_, now_);
    }
    Counts counts;

private:
    long step_ = 0;
    std::unordered_map<uint64_t, long> last_;
    std::vector<uint64_t> prev_, now_;
};

uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
}

uint64_t mix(uint64_t h, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return (h ^ u) * 0x100000001B3ull;
}

// --- workload set-ups ----------------------------------------------------------------------------

Vec3 w1Position(int i, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int ix = i % side, iz = i / side;
    const float half = (side - 1) / 2.0f;
    return {(ix - half) * 3.0f, 2.0f + 0.5f * static_cast<float>(i % 3), (iz - half) * 3.0f};
}
Vec3 w3Position(int g, int a, int b, int c) {
    return {-90.0f + 20.0f * g + (a - 1), 10.5f + b, static_cast<float>(c - 1)};
}
Vec3 w2Mover(int k, int s) { return {-10.25f + 350.0f * k + 1.5f * s, 5.0f, 0.0f}; }

// --- ours ----------------------------------------------------------------------------------------

const zy::Registry& emptyRegistry() {
    static const zy::Registry r;
    return r;
}

struct Ours {
    zy::Engine engine{emptyRegistry(), zy::EngineDesc{}};
    std::unique_ptr<zy::Scene> scene = engine.newScene();
    std::vector<zy::RigidBody*> bodies;
    std::vector<zy::PhysicsEvent> events;

    zy::SceneObject& box(Vec3 pos, Vec3 size, bool trigger = false) {
        zy::SceneObject& o = scene->create("box" + std::to_string(scene->roots().size()));
        o.setLocalPosition(pos);
        auto& c = o.add<zy::BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    zy::RigidBody& body(zy::SceneObject& o, bool kinematic) {
        auto& b = o.add<zy::RigidBody>();
        b.setMass(1.0f);
        b.setAngularDrag(0.0f);
        b.setKinematic(kinematic);
        bodies.push_back(&b);
        return b;
    }
    void start() {
        engine.services().scene.setGravity({0.0f, kGravity, 0.0f});
        engine.adoptScene(std::move(scene));
    }
    // Steps `steps` times with a pre-action, counting contact events; returns ms per step (the
    // pre-action and the step; the counting and the sleep check after it are not timed).
    double run(int steps, const std::function<void(int)>& pre, Result& r) {
        zy::PhysicsWorld& world = engine.physics();
        double ms = 0.0;
        for (int s = 1; s <= steps; ++s) {
            const auto t0 = Clock::now();
            pre(s);
            events.clear();
            world.step(kDt, events);
            ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            for (const zy::PhysicsEvent& e : events) {
                switch (e.kind) {
                    case zy::PhysicsEvent::ContactBegin:
                        ++r.events.begin;
                        break;
                    case zy::PhysicsEvent::ContactStay:
                        ++r.events.stay;
                        break;
                    case zy::PhysicsEvent::ContactEnd:
                        ++r.events.end;
                        break;
                    case zy::PhysicsEvent::TriggerEnter:
                        ++r.triggerEnters;
                        break;
                }
            }
            if (r.allAsleepAt < 0 &&
                std::any_of(bodies.begin(), bodies.end(), [](zy::RigidBody* b) { return !b->isKinematic(); }) &&
                std::all_of(bodies.begin(), bodies.end(),
                            [](zy::RigidBody* b) { return b->isKinematic() || b->sleeping(); }))
                r.allAsleepAt = s;
        }
        return ms / steps;
    }
    void finish(Result& r) {
        r.minY = 1e30f;
        r.maxY = -1e30f;
        uint64_t h = 0xcbf29ce484222325ull;
        for (zy::RigidBody* b : bodies) {
            const Vec3 p = b->object().position();
            const zy::Quat q = b->object().rotation();
            r.minY = std::min(r.minY, p.y);
            r.maxY = std::max(r.maxY, p.y);
            if (p.y > 2.0f) ++r.standing;
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = mix(h, f);
        }
        r.hash = h;
    }
};

Result oursW1(int n, bool sleep) {
    Ours o;
    o.box({0.0f, -1.0f, 0.0f}, {1000.0f, 2.0f, 1000.0f});
    for (int i = 0; i < n; ++i) o.body(o.box(w1Position(i, n), Vec3(2.0f)), false);
    o.start();
    zy::PhysicsSettings set = o.engine.physics().settings();
    set.allowSleep = sleep;
    o.engine.physics().setSettings(set);
    Result r;
    r.ms = o.run(
        600, [](int) {}, r);
    o.finish(r);
    return r;
}

Result oursW2(int n) {
    Ours o;
    for (int i = 0; i < n; ++i) o.box({70.0f * i, 5.0f, 0.0f}, Vec3(10.0f), true);
    std::vector<zy::SceneObject*> movers;
    for (int k = 0; k < 20; ++k) {
        zy::SceneObject& m = o.box(w2Mover(k, 0), Vec3(2.0f));
        o.body(m, true);
        movers.push_back(&m);
    }
    o.start();
    Result r;
    // Our trigger pairs report entry only; their stay and end are read from the overlaps.
    TouchTracker overlaps;
    std::vector<zy::TouchingPair> touching;
    std::unordered_map<const zy::BoxCollider*, int> ids;
    for (zy::SceneObject* s : o.engine.scene().objects()) ids[s->get<zy::BoxCollider>()] = static_cast<int>(ids.size());
    double untimed = 0.0;
    r.ms = o.run(
        600,
        [&](int s) {
            if (s > 1) {
                // The overlap bookkeeping of the previous step, outside the timed work.
                const auto t0 = Clock::now();
                overlaps.beginStep();
                touching.clear();
                o.engine.physics().touchingPairs(touching);
                for (const zy::TouchingPair& p : touching) overlaps.touching(pairKey(ids[p.a], ids[p.b]));
                overlaps.endStep();
                untimed += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            }
            for (int k = 0; k < 20; ++k) movers[static_cast<size_t>(k)]->setPosition(w2Mover(k, s));
        },
        r);
    overlaps.beginStep();
    touching.clear();
    o.engine.physics().touchingPairs(touching);
    for (const zy::TouchingPair& p : touching) overlaps.touching(pairKey(ids[p.a], ids[p.b]));
    overlaps.endStep();
    r.ms -= untimed / 600.0;
    r.events = overlaps.counts;
    o.finish(r);
    return r;
}

Result oursW3() {
    Ours o;
    o.box({0.0f, -1.0f, 0.0f}, {1000.0f, 2.0f, 1000.0f});
    for (int g = 0; g < 10; ++g)
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                for (int c = 0; c < 3; ++c) o.body(o.box(w3Position(g, a, b, c), Vec3(1.0f)), true);
    o.start();
    Result r;
    r.ms = o.run(
        300,
        [&](int s) {
            if (s != 10) return;
            // Drag applied after gravity: x 0.75 per step, terminal speed 30 u/s.
            for (zy::RigidBody* b : o.bodies) {
                b->setKinematic(false);
                b->setDrag(50.0f / 3.0f);
                b->setVelocity(Vec3(0.0f));
            }
        },
        r);
    o.finish(r);
    return r;
}

// --- Bullet --------------------------------------------------------------------------------------
#ifdef ZY_BENCH_BULLET

struct Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> dynamic;
    TouchTracker touch;

    Bullet() { world.setGravity(btVector3(0, kGravity, 0)); }
    ~Bullet() {
        for (auto& o : objects) {
            if (auto* rb = btRigidBody::upcast(o.get()))
                world.removeRigidBody(rb);
            else
                world.removeCollisionObject(o.get());
        }
    }
    btBoxShape* shape(Vec3 size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x / 2, size.y / 2, size.z / 2)));
        return static_cast<btBoxShape*>(shapes.back().get());
    }
    static btTransform at(Vec3 p) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(p.x, p.y, p.z));
        return t;
    }
    btRigidBody* body(Vec3 pos, Vec3 size, float mass) {
        btCollisionShape* s = shape(size);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        info.m_startWorldTransform = at(pos);
        info.m_friction = 0.5f;
        info.m_restitution = 0.0f;
        info.m_angularDamping = 0.0f;
        auto* rb = new btRigidBody(info);
        rb->setUserIndex(static_cast<int>(objects.size()));
        objects.emplace_back(rb);
        return rb;
    }
    // Returns ms per step: the pre-action, the step and the event pass (the sleep check after it is
    // not timed).
    double run(int steps, const std::function<void(int)>& pre, Result& r, bool clearManifolds = false) {
        double ms = 0.0;
        for (int s = 1; s <= steps; ++s) {
            const auto t0 = Clock::now();
            pre(s);
            world.stepSimulation(kDt, 0);
            // Event pass: a pair touches while its manifold holds a point.
            touch.beginStep();
            const int n = dispatcher.getNumManifolds();
            for (int i = 0; i < n; ++i) {
                btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
                if (m->getNumContacts() > 0)
                    touch.touching(pairKey(m->getBody0()->getUserIndex(), m->getBody1()->getUserIndex()));
                if (clearManifolds) m->clearManifold();
            }
            touch.endStep();
            ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (r.allAsleepAt < 0 && !dynamic.empty() &&
                std::all_of(dynamic.begin(), dynamic.end(), [](btRigidBody* b) { return !b->isActive(); }))
                r.allAsleepAt = s;
        }
        r.events = touch.counts;
        return ms / steps;
    }
    void finish(Result& r) {
        r.minY = 1e30f;
        r.maxY = -1e30f;
        for (btRigidBody* b : dynamic) {
            const float y = b->getWorldTransform().getOrigin().y();
            r.minY = std::min(r.minY, y);
            r.maxY = std::max(r.maxY, y);
        }
    }
};

Result bulletW1(int n, bool sleep) {
    Bullet b;
    b.world.addRigidBody(b.body({0.0f, -1.0f, 0.0f}, {1000.0f, 2.0f, 1000.0f}, 0.0f));
    for (int i = 0; i < n; ++i) {
        btRigidBody* rb = b.body(w1Position(i, n), Vec3(2.0f), 1.0f);
        if (!sleep) rb->setActivationState(DISABLE_DEACTIVATION);
        b.world.addRigidBody(rb);
        b.dynamic.push_back(rb);
    }
    Result r;
    r.ms = b.run(
        600, [](int) {}, r);
    b.finish(r);
    return r;
}

Result bulletW2(int n) {
    Bullet b;
    // Default filters never pair kinematic with static objects: explicit groups and masks.
    const int kTriggers = 1 << 6, kMovers = 1 << 7;
    for (int i = 0; i < n; ++i) {
        auto* o = new btCollisionObject();
        o->setCollisionShape(b.shape(Vec3(10.0f)));
        o->setWorldTransform(Bullet::at({70.0f * i, 5.0f, 0.0f}));
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        o->setUserIndex(static_cast<int>(b.objects.size()));
        b.objects.emplace_back(o);
        b.world.addCollisionObject(o, kTriggers, kMovers);
    }
    std::vector<btRigidBody*> movers;
    for (int k = 0; k < 20; ++k) {
        btRigidBody* rb = b.body(w2Mover(k, 0), Vec3(2.0f), 0.0f);
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setActivationState(DISABLE_DEACTIVATION);
        b.world.addRigidBody(rb, kMovers, kTriggers);
        movers.push_back(rb);
    }
    Result r;
    r.ms = b.run(
        600,
        [&](int s) {
            for (int k = 0; k < 20; ++k) {
                const btTransform t = Bullet::at(w2Mover(k, s));
                movers[static_cast<size_t>(k)]->setWorldTransform(t);
                movers[static_cast<size_t>(k)]->setInterpolationWorldTransform(t);
            }
        },
        r, /*clearManifolds=*/true);
    return r;
}

Result bulletW3() {
    Bullet b;
    b.world.addRigidBody(b.body({0.0f, -1.0f, 0.0f}, {1000.0f, 2.0f, 1000.0f}, 0.0f));
    std::vector<btRigidBody*> cubes;
    for (int g = 0; g < 10; ++g)
        for (int a = 0; a < 3; ++a)
            for (int bb = 0; bb < 3; ++bb)
                for (int c = 0; c < 3; ++c) {
                    btRigidBody* rb = b.body(w3Position(g, a, bb, c), Vec3(1.0f), 0.0f);
                    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                    rb->setActivationState(DISABLE_DEACTIVATION);
                    b.world.addRigidBody(rb);
                    cubes.push_back(rb);
                }
    Result r;
    r.ms = b.run(
        300,
        [&](int s) {
            if (s == 10) {
                for (btRigidBody* rb : cubes) {
                    // Kinematic to dynamic: out of the world, new mass and flags, back in.
                    b.world.removeRigidBody(rb);
                    btVector3 inertia;
                    rb->getCollisionShape()->calculateLocalInertia(1.0f, inertia);
                    rb->setMassProps(1.0f, inertia);
                    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                    rb->updateInertiaTensor();
                    rb->setLinearVelocity(btVector3(0, 0, 0));
                    rb->setAngularVelocity(btVector3(0, 0, 0));
                    rb->forceActivationState(ACTIVE_TAG);
                    rb->setDeactivationTime(0);
                    b.world.addRigidBody(rb);
                    b.dynamic.push_back(rb);
                }
            }
            // Drag by hand (Bullet's damping cannot hold it): x 2/3 before gravity.
            if (s >= 10)
                for (btRigidBody* rb : cubes) rb->setLinearVelocity(rb->getLinearVelocity() * (2.0f / 3.0f));
        },
        r);
    b.finish(r);
    return r;
}

#else
// Built without Bullet (the browser's build): ours alone.
Result bulletW1(int, bool) { return {}; }
Result bulletW2(int) { return {}; }
Result bulletW3() { return {}; }
#endif

// --- the game's shape (ours only) ----------------------------------------------------------------

// Seven road segments 70 apart are laid; each is a root with road slabs, static obstacles,
// kinematic pieces and trigger volumes on child objects, scrolled by writing the roots every
// frame. Fifty-three more segments wait inactive. The vehicle rides the road and steers; eight
// released debris pieces ride a segment; three fast kinematic missiles fly ahead.
struct GameShape {
    int live = 0, total = 0;
    double ms = 0.0;
};

GameShape oursGame(int frames) {
    Ours o;
    std::vector<zy::SceneObject*> roots;
    for (int s = 0; s < 60; ++s) {
        zy::SceneObject& root = o.scene->create("seg" + std::to_string(s));
        root.setLocalPosition({-420.0f + 70.0f * (s % 7), -45.0f, -15.0f});
        for (int k = 0; k < 4; ++k) {
            zy::SceneObject& road = o.scene->create("road", &root);
            road.setLocalPosition({-26.25f + 17.5f * k, 0.0f, 0.0f});
            road.add<zy::BoxCollider>().setSize({17.5f, 10.58f, 110.0f});
        }
        for (int k = 0; k < 40; ++k) {
            zy::SceneObject& thing = o.scene->create("thing", &root);
            thing.setLocalPosition({-33.0f + 1.6f * k, 7.0f, -50.0f + 2.4f * k});
            thing.add<zy::BoxCollider>().setSize({2.0f, 3.0f, 2.0f});
            if (k % 4 == 0) thing.get<zy::BoxCollider>()->setTrigger(true);
            if (k % 4 == 1) o.body(thing, true);
        }
        if (s >= 7) root.setActive(false);
        roots.push_back(&root);
    }
    for (int i = 0; i < 8; ++i) {
        zy::SceneObject& piece = o.scene->create("debris", roots[3]);
        piece.setLocalPosition({-5.0f + 1.5f * (i % 4), 6.0f + 1.2f * (i / 4), 20.0f});
        piece.setLocalRotation(zy::eulerToQuat({15.0f * i, 40.0f * i, 0.0f}));
        piece.add<zy::BoxCollider>().setSize({1.2f, 0.8f, 1.0f});
        o.body(piece, false).setDrag(16.0f);
    }
    zy::SceneObject& vehicle = o.box({-61.0f, -39.71f, 0.0f}, {6.0f, 1.0f, 8.0f});
    vehicle.get<zy::BoxCollider>()->setCenter({0.0f, 0.5f, 0.0f});
    auto& vb = vehicle.add<zy::RigidBody>();
    vb.setMass(10.0f);
    vb.setDrag(5.0f);
    zy::Constraints c;
    c.freezeRotation[0] = c.freezeRotation[1] = c.freezeRotation[2] = true;
    vb.setConstraints(c);
    std::vector<zy::SceneObject*> missiles;
    for (int m = 0; m < 3; ++m) {
        zy::SceneObject& mi = o.box({-70.0f - 40.0f * m, -38.0f, 0.0f}, {1.0f, 1.0f, 3.0f}, true);
        o.body(mi, true);
        missiles.push_back(&mi);
    }
    o.start();
    GameShape g;
    g.total = static_cast<int>(o.engine.physics().colliderCount());
    for (zy::SceneObject* x : o.engine.scene().objects())
        if (x->get<zy::BoxCollider>() && x->activeInHierarchy()) ++g.live;
    zy::PhysicsWorld& world = o.engine.physics();
    const auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        for (int s = 0; s < 7; ++s) {
            zy::SceneObject& r = *roots[static_cast<size_t>(s)];
            Vec3 p = r.position() + Vec3(1.5f, 0.0f, 0.0f);
            if (p.x > 70.0f) p.x -= 490.0f;
            r.setPosition(p);
        }
        for (zy::SceneObject* mi : missiles) {
            Vec3 p = mi->position() + Vec3(-7.5f, 0.0f, 0.0f);
            if (p.x < -500.0f) p.x = -70.0f;
            mi->setPosition(p);
        }
        vehicle.setPosition({-61.0f, -39.71f, vehicle.position().z});
        vb.addForce({0.0f, 0.0f, f % 120 < 60 ? 13500.0f : -13500.0f});
        o.events.clear();
        world.step(kDt, o.events);
    }
    g.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
    return g;
}

// --- driver --------------------------------------------------------------------------------------

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool g_failed = false;

void fail(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    g_failed = true;
}

bool oursOnly = false;  // --ours

void line(const char* name, int n, double ours, double bullet) {
    if (oursOnly)
        std::printf("%s N=%d ours_ms=%.4f\n", name, n, ours);
    else
        std::printf("%s N=%d ours_ms=%.4f bullet_ms=%.4f ratio=%.3f\n", name, n, ours, bullet, ours / bullet);
    std::fflush(stdout);
}

// One workload at one size: the times of its runs and the results of the first.
struct Series {
    const char* name;
    int n;
    std::function<Result()> ours, bullet;
    std::function<void(const Result&, const Result&)> check;
    std::vector<double> to{}, tb{};
    Result first{}, lastBullet{};

    Series(const char* name_, int n_, std::function<Result()> ours_, std::function<Result()> bullet_,
           std::function<void(const Result&, const Result&)> check_)
        : name(name_), n(n_), ours(std::move(ours_)), bullet(std::move(bullet_)), check(std::move(check_)) {}

    void runOnce() {
        const Result a = ours();
        const Result b = oursOnly ? Result{} : bullet();
        if (to.empty())
            first = a;
        else if (a.hash != first.hash || !(a.events == first.events) || a.triggerEnters != first.triggerEnters)
            fail(std::string(name) + " N=" + std::to_string(n) + ": our results differ between runs");
        to.push_back(a.ms);
        tb.push_back(b.ms);
        lastBullet = b;
    }
    void report() const {
        line(name, n, median(to), median(tb));
        if (oursOnly) {
            // The poses' digest tells whether a change to the physics changed any result.
            std::fprintf(stderr,
                         "  %s N=%d events ours=%s all-asleep-step ours=%d y ours=[%.4f, %.4f] poses=%016llx"
                         " standing=%d\n",
                         name, n, first.events.str().c_str(), first.allAsleepAt, first.minY, first.maxY,
                         static_cast<unsigned long long>(first.hash), first.standing);
            check(first, lastBullet);
            return;
        }
        std::fprintf(stderr, "  %s N=%d events ours=%s bullet=%s", name, n, first.events.str().c_str(),
                     lastBullet.events.str().c_str());
        if (first.allAsleepAt >= 0 || lastBullet.allAsleepAt >= 0)
            std::fprintf(stderr, " all-asleep-step ours=%d bullet=%d", first.allAsleepAt, lastBullet.allAsleepAt);
        if (name[1] != '2')  // the workloads with falling bodies: where they came to rest
            std::fprintf(stderr, " y ours=[%.4f, %.4f] bullet=[%.4f, %.4f]", first.minY, first.maxY, lastBullet.minY,
                         lastBullet.maxY);
        std::fprintf(stderr, "\n");
        check(first, lastBullet);
    }
};

// The sizes of one workload are compared with each other (W1's growth from 5,000 to 50,000), so
// their runs are interleaved, one run of each size in turn: a machine that slows down for a
// while (other work on the host) slows every size alike, and the lines' ratios come from runs
// made side by side.
bool warmUp = false;  // --warmup

void compare(std::vector<Series> sizes, int runs) {
    if (warmUp) {
        // One run of each size first, not counted: under node the WebAssembly code is compiled
        // again by the optimising tier while the first runs go.
        for (Series& s : sizes) {
            s.runOnce();
            s.to.clear();
            s.tb.clear();
        }
    }
    for (int i = 0; i < runs; ++i)
        for (Series& s : sizes) s.runOnce();
    for (const Series& s : sizes) s.report();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    bool game = false;
    std::string only;
    int onlyN = 0;
#ifndef ZY_BENCH_BULLET
    oursOnly = true;
#endif
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--n") && i + 1 < argc)
            onlyN = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--game"))
            game = true;
        else if (!std::strcmp(argv[i], "--ours"))
            oursOnly = true;
        else if (!std::strcmp(argv[i], "--warmup"))
            warmUp = true;
        else {
            std::fprintf(
                stderr,
                "usage: bench_physics [--runs N] [--only W1|W1-awake|W2|W3] [--n N] [--game] [--ours] [--warmup]\n");
            return 2;
        }
    }
    auto want = [&](const char* w) { return only.empty() || only == w; };
    auto w1 = [&](const char* name, std::initializer_list<int> ns, bool sleep) {
        std::vector<Series> sizes;
        for (int n : ns) {
            if (onlyN && n != onlyN) continue;
            sizes.push_back(
                {name, n, [n, sleep] { return oursW1(n, sleep); }, [n, sleep] { return bulletW1(n, sleep); },
                 [name, n](const Result& a, const Result&) {
                     if (a.minY < 0.9995f || a.maxY > 1.0005f)
                         fail(std::string(name) + " N=" + std::to_string(n) + ": our boxes end between y " +
                              std::to_string(a.minY) + " and " + std::to_string(a.maxY) + ", not at 1.0000");
                 }});
        }
        compare(sizes, runs);
    };
    if (want("W1")) w1("W1", {100, 1000, 5000, 20000, 50000}, true);
    if (want("W1-awake")) w1("W1-awake", {1000, 5000}, false);
    const Counts expected[2] = {{249, 1743, 249}, {260, 1820, 260}};
    for (int i = 0; i < 2 && want("W2"); ++i) {
        const int n = i == 0 ? 100 : 1000;
        compare({{"W2", n, [n] { return oursW2(n); }, [n] { return bulletW2(n); },
                  [&, n, i](const Result& a, const Result& b) {
                      if (!(a.events == expected[i]) || a.triggerEnters != expected[i].begin)
                          fail("W2 N=" + std::to_string(n) + ": our trigger events " + a.events.str() + " (entries " +
                               std::to_string(a.triggerEnters) + "), expected " + expected[i].str());
                      if (!oursOnly && !(b.events == expected[i]))
                          fail("W2 N=" + std::to_string(n) + ": Bullet's trigger events " + b.events.str() +
                               ", expected " + expected[i].str());
                  }}},
                runs);
    }
    if (want("W3"))
        compare({{"W3", 270, [] { return oursW3(); }, [] { return bulletW3(); },
                  [](const Result& a, const Result&) {
                      if (a.minY < 0.4f)
                          fail("W3: a cube of ours sank below the ground (y " + std::to_string(a.minY) + ")");
                  }}},
                runs);
    if (game) {
        std::vector<double> t;
        GameShape g;
        for (int i = 0; i < runs; ++i) {
            g = oursGame(3000);
            t.push_back(g.ms);
        }
        std::printf("G1 N=%d ours_ms=%.4f\n", g.live, median(t));
        std::fprintf(stderr, "  G1: %d live colliders of %d, one step per frame\n", g.live, g.total);
    }
    return g_failed ? 1 : 0;
}
