// Contact solver: sequential impulses with warm starting, Coulomb friction and no bounce.
// Each contact (one pair's manifold) has a normal row per point and one friction patch: two
// tangent rows at the points' centre and a twist row about the normal, bounded by the friction
// coefficient times the contact's total normal impulse.
// Speculative points (not yet touching) let their boxes close the gap and no more, so a falling
// box lands without sinking in; penetration left over is pushed out by a separate position pass
// (split impulses) that never feeds back into velocities, so resting boxes do not jitter.
// The caller hands over one island at a time (bodies joined through contacts; the immovable body
// joins nothing), which goes through all its passes before the next is added, so the data being
// worked on stays in the cache however many islands there are; an island's passes stop once they
// change no speed in it by more than the converged speed.
// Knows bodies only as solver slots; slot 0 is the immovable body (static, kinematic).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/lanes.h"
#include "platform/physics/narrow_phase.h"

namespace zy::phys {

struct SolverBody {
    Vec3 v{0.0f}, w{0.0f};    // velocity, angular velocity
    Vec3 vp{0.0f}, wp{0.0f};  // pseudo-velocities of the position pass
    Vec3 invMass{0.0f};       // per world axis, 0 on frozen axes
    glm::mat3 invI{0.0f};     // world inverse inertia, frozen axes zeroed
};

// Accumulated impulses of one contact, kept by its pair between steps (warm start).
struct ContactImpulses {
    uint32_t id[4] = {0, 0, 0, 0};  // feature keys of the points
    float n[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float t1 = 0.0f, t2 = 0.0f, twist = 0.0f;
};

struct SolverSettings {
    int velocityIterations = 8;
    int positionIterations = 3;
    float positionFactor = 0.2f;       // share of the penetration pushed out per step between bodies
    float fixedPositionFactor = 0.8f;  // the same against an immovable partner (static, kinematic)
    float allowedPenetration = 0.002f;
    float convergedSpeed = 1e-3f;  // u/s: a pass that changes no speed by more ends the iterations
};

class ContactSolver {
public:
    // Bodies are indexed by slot; slot 0 must be the immovable body.
    void begin(std::vector<SolverBody>& bodies, float dt, const SolverSettings& s);
    // One touching (or speculative) pair: a and b are solver slots, ca and cb the bodies'
    // centres of mass. `impulses` holds the warm-start impulses in manifold order and receives
    // the new ones from finish().
    void add(int a, int b, Vec3 ca, Vec3 cb, const Manifold& m, float friction, ContactImpulses* impulses);
    // Solves the contacts added since the last call as one island, hands their impulses back and
    // forgets them.
    void solve();

private:
    struct Row {
        Vec3 rA, rB;  // r x dir for each body (dir for an angular row)
        Vec3 aA, aB;  // invI * (r x dir)
        float mass;   // 1 / K
        float impulse;
    };
    struct Point {
        Row n;
        float bias;       // allowed closing speed of a speculative point (s / dt)
        float posTarget;  // pseudo-velocity that pushes out the penetration
        float pImpulse;
    };
    struct Contact {
        int a, b;
        Vec3 n, t1, t2;
        float mu, twistRadius;
        int count;
        bool penetrating;
        Point p[4];
        Row centre;  // the normal at the points' centre: shares out the first impulse evenly
        float centreBias;
        Row f1, f2, twist;
        ContactImpulses* store;
    };
    std::vector<SolverBody>* bodies_ = nullptr;
    float dt_ = 0.0f;
    SolverSettings s_;
    std::vector<Contact> contacts_;

    static void rows(const SolverBody& A, const SolverBody& B, const V4& rA, const V4& rB, const V4& dir,
                     Row* const out[4]);
    void warmStart(Contact& c);
    void solveCentre(Contact& c);
    float solveVelocity(Contact& c, bool reverse);  // returns the largest speed change made
    void solvePosition(Contact& c);
};

}  // namespace zy::phys
