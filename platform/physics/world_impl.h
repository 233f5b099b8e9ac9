// The physics world's state and the stages of a step, shared by world.cpp (registration, poses,
// bounds), motion.cpp (mass, integration, solve, sleep) and pairs.cpp (pairs, contacts, events).
// Internal to platform/physics.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/world.h"
#include "platform/physics/world_data.h"
#include "platform/scene/scene_object.h"

namespace zy {

struct PhysicsWorld::Impl {
    PhysicsWorld& world;
    explicit Impl(PhysicsWorld& w) : world(w) {}
    ~Impl();

    // The watch on an object carrying colliders or a body of this world: a transform change or
    // the object's destruction lists it for the next step.
    struct ObjectWatch final : TransformWatcher {
        Impl* impl = nullptr;
        SceneObject* obj = nullptr;
        int32_t index = -1;
        int32_t body = -1;
        std::vector<int32_t> colliders;
        bool pending = false;
        void transformChanged(SceneObject&) override { list(); }
        void objectDestroyed(SceneObject&) override { list(); }
        void list() {
            if (pending) return;
            pending = true;
            impl->movedObjects.push_back(index);
        }
    };

    std::vector<phys::ColliderRec> colliders;
    std::vector<phys::BodyRec> bodies;
    std::vector<int32_t> freeColliders, freeBodies;
    std::vector<int32_t> liveBodies;   // bodies taking part
    std::vector<int32_t> awakeBodies;  // live bodies not sleeping (kinematic ones included)
    std::vector<uint8_t> bodyAwake;    // per body slot: live, dynamic and not sleeping
    std::vector<int32_t> pendingFreeColliders, pendingFreeBodies;
    uint32_t nextSerial = 1;
    size_t colliderCount = 0, bodyCount = 0;
    std::vector<SceneObject*> scratchObjects;

    std::vector<std::unique_ptr<ObjectWatch>> watches;
    std::vector<int32_t> freeWatches;
    std::vector<int32_t> movedObjects;  // watches told of a transform change or destruction since the last step

    // Work lists of a step; each slot is listed once (its record's queued flag).
    std::vector<int32_t> attachQueue;       // colliders whose body must be looked up again
    std::vector<int32_t> colliderQueue;     // colliders to look at (moved, changed, placed, destroyed)
    std::vector<int32_t> bodyQueue;         // bodies to look at (moved, switched, mass changed)
    std::vector<int32_t> boundsList;        // colliders whose bounds this step's detection renews
    std::vector<int32_t> settledColliders;  // colliders of bodies that fell asleep in the last step
    std::vector<uint32_t> boundsStamp;      // per collider slot: the step it was last listed in
    uint32_t stepStamp = 0;
    bool anyMoved = false;
    // Per collider slot: its pairs must be examined (moved, joined, left) in the next pair pass.
    std::vector<uint8_t> pairDirty;
    std::vector<int32_t> pairHint;  // per collider slot: a pair it was last seen in (checked by key)
    std::vector<int32_t> pairDirtyList;

    phys::BroadPhase broad;
    std::vector<phys::Pair> pairs;            // in a deterministic order (creation, then swap-removal)
    std::vector<phys::PairContact> contacts;  // the contact of each pair, same index
    uint64_t boxStamps = 0;                   // the last stamp given to a collider's box
    phys::PairMap pairIndex;
    struct NewPair {
        uint64_t key;
        int32_t a, b;  // serial(a) < serial(b)
    };
    std::vector<NewPair> newPairs;    // reported by the broad phase and not yet a pair
    std::vector<int32_t> solvePairs;  // pairs with contact points and an awake dynamic side
    bool wokeInPairs = false;         // a body woke during the pair pass

    std::vector<std::vector<int32_t>> groups;  // sleeping islands, by group id
    std::vector<int32_t> freeGroups;

    std::vector<phys::SolverBody> solverBodies;
    std::vector<int32_t> solverOwner;  // body slot of each solver slot (slot 0: none)
    std::vector<Vec3> solverCom;       // centre of mass of each solver slot's body
    static constexpr uint8_t kWritePose = 1, kWriteVelocity = 2;
    struct WriteBack {
        int32_t body;
        uint8_t what;  // kWritePose, kWriteVelocity
    };
    std::vector<WriteBack> writeBacks;  // this step's writes to components and objects
    std::vector<int32_t> bodySolver;    // per body slot: its solver slot this step (read where bodyAwake)
    size_t integratedBodies = 0;        // awake bodies the integration went through (the first ones)
    phys::ContactSolver solver;
    std::vector<int32_t> islandParent;  // union-find over solver slots
    struct SolveEntry {
        int32_t pair, sa, sb;  // pair index, solver slots
        int32_t bodyA, bodyB;  // body slots, -1: none
        float friction;
        int32_t island;
    };
    std::vector<SolveEntry> solveList;  // this step's contacts to solve, in pair order
    std::vector<int32_t> solveOrder;    // solveList grouped by island
    std::vector<int32_t> islandStart;
    std::vector<int32_t> fastPairs;  // solid pairs of a dynamic and an immovable side, this step
    std::vector<float> solverToi;    // per solver slot: the part of the step it moves
    std::vector<float> islandRest;
    std::vector<int32_t> islandGroup;

    float dt = 0.02f;

    // Registration (world.cpp)
    int32_t newCollider();
    int32_t newBody();
    ObjectWatch& watchOf(SceneObject& o);
    void unwatch(SceneObject& o);
    void joinCollider(int32_t slot);
    void leaveCollider(int32_t slot);
    void joinBody(int32_t slot);
    void leaveBody(int32_t slot);
    void detachFromBody(int32_t slot);
    void wakeBody(int32_t slot);
    void refreshAwake(int32_t slot);
    // Passes over tens of thousands of pairs, colliders or bodies find their records (and the
    // write-back the components and objects, scattered over the heap) out of the caches, so they
    // ask for the ones this many places ahead early. Changes no result.
    static constexpr size_t kPrefetchAhead = 8;
    // Asks for every cache line of a record.
    template <class T>
    static void prefetchRecord(const T& x) {
        const char* p = reinterpret_cast<const char*>(&x);
        for (size_t o = 0; o < sizeof(T); o += 64) __builtin_prefetch(p + o, 1);
        __builtin_prefetch(p + sizeof(T) - 1, 1);
    }
    void markCollider(int32_t slot);
    void markAttach(int32_t slot);
    void markBody(int32_t slot);
    void markPairs(int32_t slot);
    void freePending();

    // Step stages (world.cpp)
    void takeMovedObjects();
    void resolveAttachments();
    void syncBodies();
    void readSettings(phys::BodyRec& b);
    void syncColliders();
    void updateCollider(int32_t slot);
    void updateMasses();
    void listBounds(int32_t collider);
    void updateBounds();
    void startSweeps();
    // (motion.cpp)
    void updateMass(phys::BodyRec& b);
    void integrateVelocities();
    void addSolverBody(int32_t slot);
    void addWokenBodies();
    int32_t islandRoot(int32_t solverSlot);
    void buildIslands();
    void solveIslands();
    void limitFastMotion();
    void integratePositions();
    void writeBack();
    void placeColliders(phys::BodyRec& b);
    void sleepIslands();

    // Pairs and events (pairs.cpp)
    void findPairs();
    void updatePairs(std::vector<PhysicsEvent>& events);
    void removePair(size_t index, std::vector<PhysicsEvent>& events);
    void updateTrigger(phys::Pair& p, phys::ColliderRec& A, phys::ColliderRec& B, std::vector<PhysicsEvent>& events);
    void updateContact(phys::Pair& p, phys::PairContact& pc, phys::ColliderRec& A, phys::ColliderRec& B);
    // The boxes have moved together since pc's manifold was made (see PairContact).
    static bool carried(const phys::PairContact& pc, const phys::Box& a, const phys::Box& b);
    bool awakeDynamic(const phys::ColliderRec& c) const;
    void wakeCollider(const phys::ColliderRec& c);
    bool solvable(const phys::Pair& p) const {
        return !p.trigger && p.count > 0 &&
               ((p.dynamicA && bodyAwake[static_cast<size_t>(p.ownerA)]) ||
                (p.dynamicB && bodyAwake[static_cast<size_t>(p.ownerB)]));
    }
};

}  // namespace zy
