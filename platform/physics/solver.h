// Contact solver: sequential impulses with warm starting, Coulomb friction and no bounce.
// Each contact (one pair's manifold) has a normal row per point and one friction patch: two
// tangent rows at the points' centre and a twist row about the normal, bounded by the friction
// coefficient times the contact's total normal impulse.
// Speculative points (not yet touching) let their boxes close the gap and no more, so a falling
// box lands without sinking in; penetration left over is pushed out by a separate position pass
// (split impulses) that never feeds back into velocities, so resting boxes do not jitter.
// The velocity passes solve four contacts at once, a contact a lane: the island's contacts are
// put in batches of four that share no moving body (so the lanes never touch the same body and a
// batch gives what solving its four one after the other would), each in the first of the last
// few batches it fits in.
// The caller hands over one island at a time (bodies joined through contacts; the immovable body
// joins nothing), or a few small ones together, which go through all their passes before the next
// are added, so the data being worked on stays in the cache however many islands there are; the
// passes stop once they change no speed among them by more than the converged speed.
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
    // Solves the contacts added since the last call together, hands their impulses back and
    // forgets them.
    void solve();
    size_t pending() const { return contacts_.size(); }  // contacts added since the last solve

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
    // Four contacts' rows, a contact a lane (unused lanes and rows hold zeros and do nothing).
    struct Lanes3 {
        alignas(16) float x[4], y[4], z[4];
        V4 get() const { return {F4::load(x), F4::load(y), F4::load(z)}; }
        void set(int l, Vec3 v) { x[l] = v.x, y[l] = v.y, z[l] = v.z; }
    };
    struct Row4 {
        Lanes3 rA, rB, aA, aB;
        alignas(16) float mass[4], impulse[4];
        alignas(16) float k[4];  // 1 / mass (0 where the row does nothing): turns an impulse into a speed
        void set(int l, const Row& r);
    };
    struct Batch {
        int a[4], b[4];  // solver slots (0 in unused lanes)
        int contact[4];  // index in contacts_, -1: unused lane
        int used;        // lanes filled
        Lanes3 n, t1, t2;
        Lanes3 mA, mB;  // the bodies' inverse masses per axis
        alignas(16) float mu[4], twistRadius[4];
        Row4 f1, f2, twist;
        Row4 p[4];
        alignas(16) float bias[4][4];
    };
    std::vector<SolverBody>* bodies_ = nullptr;
    float dt_ = 0.0f;
    SolverSettings s_;
    std::vector<Contact> contacts_;
    std::vector<Batch> batches_;

    static void rows(const SolverBody& A, const SolverBody& B, const V4& rA, const V4& rB, const V4& dir,
                     Row* const out[4]);
    void warmStart(Contact& c);
    void solveCentre(Contact& c);
    void makeBatches();
    float solveVelocity(Batch& b, bool reverse);  // returns the largest speed change made
    void solvePosition(Contact& c);
};

}  // namespace zy::phys
