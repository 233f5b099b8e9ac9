// The physics world's state and the stages of a step, shared by world.cpp (registration, poses,
// bounds), motion.cpp (mass, integration, solve, sleep) and pairs.cpp (pairs, contacts, events).
// Internal to platform/physics.
#pragma once

#include <vector>

#include "platform/physics/world.h"
#include "platform/physics/world_data.h"

namespace zy {

struct PhysicsWorld::Impl {
    PhysicsWorld& world;
    explicit Impl(PhysicsWorld& w) : world(w) {}

    std::vector<phys::ColliderRec> colliders;
    std::vector<phys::BodyRec> bodies;
    std::vector<int32_t> freeColliders, freeBodies;
    std::vector<int32_t> liveColliders, liveBodies;  // slots taking part in the simulation
    std::vector<int32_t> pendingFreeColliders, pendingFreeBodies;
    uint32_t nextSerial = 1;
    size_t colliderCount = 0, bodyCount = 0;
    std::vector<SceneObject*> scratchObjects;

    phys::BroadPhase broad;
    std::vector<phys::Pair> pairs;  // in a deterministic order (creation, then swap-removal)
    phys::PairMap pairIndex;

    std::vector<std::vector<int32_t>> groups;  // sleeping islands, by group id
    std::vector<int32_t> freeGroups;

    std::vector<phys::SolverBody> solverBodies;
    std::vector<int32_t> solverOwner;  // body slot of each solver slot (slot 0: none)
    phys::ContactSolver solver;
    std::vector<int32_t> islandParent;  // union-find over solver slots
    std::vector<float> islandRest;
    std::vector<int32_t> islandGroup;

    float dt = 0.02f;

    // Registration (world.cpp)
    int32_t newCollider();
    int32_t newBody();
    void joinCollider(int32_t slot);
    void leaveCollider(int32_t slot);
    void joinBody(int32_t slot);
    void leaveBody(int32_t slot);
    void detachFromBody(int32_t slot);
    void wakeBody(int32_t slot);
    void freePending();

    // Step stages (world.cpp)
    void resolveAttachments();
    void syncBodies();
    void syncColliders();
    void updateBounds();
    // (motion.cpp)
    void updateMass(phys::BodyRec& b);
    void integrateVelocities();
    void solveAndIntegrate();
    void placeColliders(phys::BodyRec& b);
    void sleepIslands();

    // Pairs and events (pairs.cpp)
    void findPairs();
    void updatePairs(std::vector<PhysicsEvent>& events);
    void removePair(size_t index, std::vector<PhysicsEvent>& events);
    void updateTrigger(phys::Pair& p, phys::ColliderRec& A, phys::ColliderRec& B, std::vector<PhysicsEvent>& events);
    void updateContact(phys::Pair& p, phys::ColliderRec& A, phys::ColliderRec& B);
    bool awakeDynamic(const phys::ColliderRec& c) const;
    void wakeCollider(const phys::ColliderRec& c);
};

}  // namespace zy
