// Contact solver: rows, warm starting, the velocity iterations and the position pass.
#include "platform/physics/solver.h"

#include <array>
#include <cstring>

#include "platform/physics/lanes.h"

namespace zy::phys {

void ContactSolver::begin(std::vector<SolverBody>& bodies, float dt, const SolverSettings& s) {
    bodies_ = &bodies;
    dt_ = dt;
    s_ = s;
    contacts_.clear();
}

void ContactSolver::rows(const SolverBody& A, const SolverBody& B, const V4& rA, const V4& rB, const V4& dir,
                         Row* const out[4]) {
    // Four rows at once, a row a lane, operation for operation what one row alone would take:
    //   rA x dir, rB x dir, their images under the inverse inertias, and 1 / K (0 where K <= 0).
    const V4 cA = cross(rA, dir), cB = cross(rB, dir);
    const V4 aA = mul(A.invI, cA), aB = mul(B.invI, cB);
    auto axisMass = [&](Vec3 m) {
        return F4::splat(m.x) * dir.x * dir.x + F4::splat(m.y) * dir.y * dir.y + F4::splat(m.z) * dir.z * dir.z;
    };
    const F4 k = axisMass(A.invMass) + axisMass(B.invMass) + dot(cA, aA) + dot(cB, aB);
    const F4 zero = F4::splat(0.0f);
    alignas(16) float lane[13][4];
    const F4* const from[12] = {&cA.x, &cA.y, &cA.z, &cB.x, &cB.y, &cB.z, &aA.x, &aA.y, &aA.z, &aB.x, &aB.y, &aB.z};
    for (int j = 0; j < 12; ++j) from[j]->store(lane[j]);
    F4::ifGreater(k, zero, F4::splat(1.0f) / k, zero).store(lane[12]);
    for (int i = 0; i < 4; ++i) {
        if (!out[i]) continue;
        Row& r = *out[i];
        r.rA = Vec3(lane[0][i], lane[1][i], lane[2][i]);
        r.rB = Vec3(lane[3][i], lane[4][i], lane[5][i]);
        r.aA = Vec3(lane[6][i], lane[7][i], lane[8][i]);
        r.aB = Vec3(lane[9][i], lane[10][i], lane[11][i]);
        r.mass = lane[12][i];
    }
}

void ContactSolver::add(int a, int b, Vec3 ca, Vec3 cb, const Manifold& m, float friction, ContactImpulses* impulses) {
    contacts_.emplace_back();
    Contact& c = contacts_.back();
    c.a = a;
    c.b = b;
    c.n = m.n;
    tangentBasis(m.n, c.t1, c.t2);
    c.mu = friction;
    c.count = m.count;
    c.store = impulses;
    c.penetrating = false;
    const SolverBody& A = (*bodies_)[static_cast<size_t>(a)];
    const SolverBody& B = (*bodies_)[static_cast<size_t>(b)];
    // The points' normal rows, a lane a point (the lanes past the count repeat the first point
    // and are not kept).
    Row* out[4] = {nullptr, nullptr, nullptr, nullptr};
    float px[4], py[4], pz[4];
    Vec3 centre(0.0f);
    for (int i = 0; i < 4; ++i) {
        const Vec3 q = m.pts[i < m.count ? i : 0].p;
        px[i] = q.x;
        py[i] = q.y;
        pz[i] = q.z;
        if (i < m.count) {
            out[i] = &c.p[i].n;
            centre += q;
        }
    }
    const V4 P{F4::load(px), F4::load(py), F4::load(pz)}, N = V4::splat(c.n);
    rows(A, B, P - V4::splat(ca), P - V4::splat(cb), N, out);
    for (int i = 0; i < m.count; ++i) {
        const ManifoldPoint& mp = m.pts[i];
        Point& p = c.p[i];
        p.n.impulse = impulses->n[i];
        p.bias = mp.sep > 0.0f ? mp.sep / dt_ : 0.0f;
        const float pen = -mp.sep - s_.allowedPenetration;
        const float factor = a == 0 || b == 0 ? s_.fixedPositionFactor : s_.positionFactor;
        p.posTarget = pen > 0.0f ? factor * pen / dt_ : 0.0f;
        p.pImpulse = 0.0f;
        if (p.posTarget > 0.0f) c.penetrating = true;
    }
    // The patch at the points' centre: its normal row and the two friction rows (a lane each).
    centre /= static_cast<float>(m.count);
    c.centreBias = 0.0f;
    for (int i = 0; i < m.count; ++i) c.centreBias += c.p[i].bias;
    c.centreBias /= static_cast<float>(m.count);
    const V4 D{F4::load(std::array<float, 4>{c.n.x, c.t1.x, c.t2.x, c.n.x}.data()),
               F4::load(std::array<float, 4>{c.n.y, c.t1.y, c.t2.y, c.n.y}.data()),
               F4::load(std::array<float, 4>{c.n.z, c.t1.z, c.t2.z, c.n.z}.data())};
    Row* const patch[4] = {&c.centre, &c.f1, &c.f2, nullptr};
    rows(A, B, V4::splat(centre - ca), V4::splat(centre - cb), D, patch);
    c.centre.impulse = 0.0f;
    c.f1.impulse = impulses->t1;
    c.f2.impulse = impulses->t2;
    // Twist: turning about the normal, resisted over the patch's mean radius.
    c.twistRadius = 0.0f;
    for (int i = 0; i < m.count; ++i) c.twistRadius += glm::length(m.pts[i].p - centre);
    c.twistRadius /= static_cast<float>(m.count);
    Row& t = c.twist;
    t.rA = t.rB = c.n;
    t.aA = A.invI * c.n;
    t.aB = B.invI * c.n;
    const float k = glm::dot(c.n, t.aA) + glm::dot(c.n, t.aB);
    t.mass = k > 0.0f && c.twistRadius > 0.0f ? 1.0f / k : 0.0f;
    t.impulse = t.mass > 0.0f ? impulses->twist : 0.0f;
}

void ContactSolver::warmStart(Contact& c) {
    SolverBody& A = (*bodies_)[static_cast<size_t>(c.a)];
    SolverBody& B = (*bodies_)[static_cast<size_t>(c.b)];
    Vec3 P = c.t1 * c.f1.impulse + c.t2 * c.f2.impulse;
    Vec3 LA = c.f1.aA * c.f1.impulse + c.f2.aA * c.f2.impulse + c.twist.aA * c.twist.impulse;
    Vec3 LB = c.f1.aB * c.f1.impulse + c.f2.aB * c.f2.impulse + c.twist.aB * c.twist.impulse;
    for (int i = 0; i < c.count; ++i) {
        const Row& r = c.p[i].n;
        P += c.n * r.impulse;
        LA += r.aA * r.impulse;
        LB += r.aB * r.impulse;
    }
    A.v -= A.invMass * P;
    B.v += B.invMass * P;
    A.w -= LA;
    B.w += LB;
}

void ContactSolver::Row4::set(int l, const Row& r) {
    rA.set(l, r.rA);
    rB.set(l, r.rB);
    aA.set(l, r.aA);
    aB.set(l, r.aB);
    mass[l] = r.mass;
    impulse[l] = r.impulse;
    k[l] = r.mass > 0.0f ? 1.0f / r.mass : 0.0f;
}

void ContactSolver::makeBatches() {
    // Each contact goes to the first of the last few batches that has a free lane and none of its
    // moving bodies (the immovable body, slot 0, may be in every lane), else to a new batch.
    constexpr size_t kLookBack = 8;
    batches_.clear();
    for (size_t ci = 0; ci < contacts_.size(); ++ci) {
        const Contact& c = contacts_[ci];
        auto clashes = [&](const Batch& bt) {
            for (int l = 0; l < bt.used; ++l) {
                if (c.a != 0 && (bt.a[l] == c.a || bt.b[l] == c.a)) return true;
                if (c.b != 0 && (bt.a[l] == c.b || bt.b[l] == c.b)) return true;
            }
            return false;
        };
        size_t j = batches_.size() > kLookBack ? batches_.size() - kLookBack : 0;
        for (; j < batches_.size(); ++j)
            if (batches_[j].used < 4 && !clashes(batches_[j])) break;
        if (j == batches_.size()) {
            batches_.emplace_back();
            Batch& fresh = batches_.back();
            std::memset(&fresh, 0, sizeof fresh);
            for (int l = 0; l < 4; ++l) fresh.contact[l] = -1;
        }
        Batch& bt = batches_[j];
        const int l = bt.used++;
        bt.a[l] = c.a;
        bt.b[l] = c.b;
        bt.contact[l] = static_cast<int>(ci);
        bt.n.set(l, c.n);
        bt.t1.set(l, c.t1);
        bt.t2.set(l, c.t2);
        bt.mA.set(l, (*bodies_)[static_cast<size_t>(c.a)].invMass);
        bt.mB.set(l, (*bodies_)[static_cast<size_t>(c.b)].invMass);
        bt.mu[l] = c.mu;
        bt.twistRadius[l] = c.twistRadius;
        bt.f1.set(l, c.f1);
        bt.f2.set(l, c.f2);
        bt.twist.set(l, c.twist);
        for (int i = 0; i < c.count; ++i) {
            bt.p[i].set(l, c.p[i].n);
            bt.bias[i][l] = c.p[i].bias;
        }
    }
}

float ContactSolver::solveVelocity(Batch& bt, bool reverse) {
    // The four contacts of a batch at once, a contact a lane: the rows of one contact one after
    // the other as a contact alone takes them.
    std::vector<SolverBody>& bodies = *bodies_;
    const SolverBody* A[4];
    const SolverBody* B[4];
    for (int l = 0; l < 4; ++l) {
        A[l] = &bodies[static_cast<size_t>(bt.a[l])];
        B[l] = &bodies[static_cast<size_t>(bt.b[l])];
    }
    auto gather = [](const SolverBody* const* s, Vec3 SolverBody::*f) {
        return V4{F4::make((s[0]->*f).x, (s[1]->*f).x, (s[2]->*f).x, (s[3]->*f).x),
                  F4::make((s[0]->*f).y, (s[1]->*f).y, (s[2]->*f).y, (s[3]->*f).y),
                  F4::make((s[0]->*f).z, (s[1]->*f).z, (s[2]->*f).z, (s[3]->*f).z)};
    };
    V4 vA = gather(A, &SolverBody::v), wA = gather(A, &SolverBody::w);
    V4 vB = gather(B, &SolverBody::v), wB = gather(B, &SolverBody::w);
    const V4 mA = bt.mA.get(), mB = bt.mB.get();
    const F4 zero = F4::splat(0.0f);
    F4 change = zero;  // the largest speed change this pass made, to tell convergence
    auto speed = [&](const V4& dir, const Row4& r) {
        return dot(dir, vB - vA) + dot(r.rB.get(), wB) - dot(r.rA.get(), wA);
    };
    auto apply = [&](const V4& dir, const Row4& r, F4 lambda) {
        const V4 P = dir * lambda;
        vA = vA - mA * P;
        vB = vB + mB * P;
        wA = wA - r.aA.get() * lambda;
        wB = wB + r.aB.get() * lambda;
        change = max(change, F4::abs(lambda) * F4::load(r.k));
    };
    // Friction first (keeping the boxes apart matters more than the slide), bounded by the
    // normal impulses of the last pass.
    const F4 total =
        F4::load(bt.p[0].impulse) + F4::load(bt.p[1].impulse) + F4::load(bt.p[2].impulse) + F4::load(bt.p[3].impulse);
    const F4 limit = F4::load(bt.mu) * total;
    for (int t = 0; t < 2; ++t) {
        Row4& r = t == 0 ? bt.f1 : bt.f2;
        const V4 dir = t == 0 ? bt.t1.get() : bt.t2.get();
        const F4 impulse = F4::load(r.impulse);
        const F4 next = clamp(impulse - speed(dir, r) * F4::load(r.mass), zero - limit, limit);
        apply(dir, r, next - impulse);
        next.store(r.impulse);
    }
    // Twist about the normal, over the patch's mean radius (rows of no mass do nothing).
    const V4 n = bt.n.get();
    {
        Row4& r = bt.twist;
        const F4 impulse = F4::load(r.impulse);
        const F4 spin = dot(n, wB - wA);
        const F4 tl = limit * F4::load(bt.twistRadius);
        const F4 next = clamp(impulse - spin * F4::load(r.mass), zero - tl, tl);
        const F4 d = next - impulse;
        wA = wA - r.aA.get() * d;
        wB = wB + r.aB.get() * d;
        next.store(r.impulse);
        change = max(change, F4::abs(d) * F4::load(r.k));
    }
    // Normal rows; points are visited forwards and backwards on alternate passes, so no corner
    // of a face takes the load first (a lane's unused rows do nothing).
    for (int k = 0; k < 4; ++k) {
        const int i = reverse ? 3 - k : k;
        Row4& r = bt.p[i];
        const F4 impulse = F4::load(r.impulse);
        const F4 next = max(impulse - (speed(n, r) + F4::load(bt.bias[i])) * F4::load(r.mass), zero);
        apply(n, r, next - impulse);
        next.store(r.impulse);
    }
    alignas(16) float out[12][4];
    const F4* const from[12] = {&vA.x, &vA.y, &vA.z, &wA.x, &wA.y, &wA.z, &vB.x, &vB.y, &vB.z, &wB.x, &wB.y, &wB.z};
    for (int j = 0; j < 12; ++j) from[j]->store(out[j]);
    for (int l = 0; l < 4; ++l) {
        // Unused lanes and immovable sides hold the immovable body's zeros: nothing to write.
        if (bt.a[l] != 0) {
            SolverBody& s = bodies[static_cast<size_t>(bt.a[l])];
            s.v = Vec3(out[0][l], out[1][l], out[2][l]);
            s.w = Vec3(out[3][l], out[4][l], out[5][l]);
        }
        if (bt.b[l] != 0) {
            SolverBody& s = bodies[static_cast<size_t>(bt.b[l])];
            s.v = Vec3(out[6][l], out[7][l], out[8][l]);
            s.w = Vec3(out[9][l], out[10][l], out[11][l]);
        }
    }
    alignas(16) float c[4];
    change.store(c);
    return std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
}

void ContactSolver::solveCentre(Contact& c) {
    // An impact met point by point turns the box towards the first corner solved; one row at
    // the centre stops the approach evenly first, and the points then share that impulse.
    // (The centre row's mass is the whole face's: the points' impulses act as one there.)
    if (c.count < 2) return;
    SolverBody& A = (*bodies_)[static_cast<size_t>(c.a)];
    SolverBody& B = (*bodies_)[static_cast<size_t>(c.b)];
    const Row& r = c.centre;
    const float vn = glm::dot(c.n, B.v - A.v) + glm::dot(r.rB, B.w) - glm::dot(r.rA, A.w);
    // It may also take back evenly what warm starting over-gave (after an impact), never
    // more than the least loaded point holds.
    float share = -(vn + c.centreBias) * r.mass / static_cast<float>(c.count);
    float least = c.p[0].n.impulse;
    for (int i = 1; i < c.count; ++i) least = std::min(least, c.p[i].n.impulse);
    share = std::max(share, -least);
    if (share == 0.0f) return;
    const float lambda = share * static_cast<float>(c.count);
    const Vec3 P = c.n * lambda;
    A.v -= A.invMass * P;
    B.v += B.invMass * P;
    A.w -= r.aA * lambda;
    B.w += r.aB * lambda;
    for (int i = 0; i < c.count; ++i) c.p[i].n.impulse += share;
}

void ContactSolver::solvePosition(Contact& c) {
    SolverBody& A = (*bodies_)[static_cast<size_t>(c.a)];
    SolverBody& B = (*bodies_)[static_cast<size_t>(c.b)];
    for (int i = 0; i < c.count; ++i) {
        Point& p = c.p[i];
        if (p.posTarget <= 0.0f) continue;
        const Row& r = p.n;
        const float vn = glm::dot(c.n, B.vp - A.vp) + glm::dot(r.rB, B.wp) - glm::dot(r.rA, A.wp);
        const float lambda = (p.posTarget - vn) * r.mass;
        const float next = std::max(p.pImpulse + lambda, 0.0f);
        const float d = next - p.pImpulse;
        p.pImpulse = next;
        const Vec3 P = c.n * d;
        A.vp -= A.invMass * P;
        B.vp += B.invMass * P;
        A.wp -= r.aA * d;
        B.wp += r.aB * d;
    }
}

void ContactSolver::solve() {
    for (Contact& c : contacts_) warmStart(c);
    for (Contact& c : contacts_) solveCentre(c);
    makeBatches();
    for (int it = 0; it < s_.velocityIterations; ++it) {
        float change = 0.0f;
        for (Batch& b : batches_) change = std::max(change, solveVelocity(b, (it & 1) != 0));
        // Settled (resting contacts that warm starting already holds): further passes would
        // change nothing visible.
        if (change < s_.convergedSpeed) break;
    }
    for (const Batch& b : batches_) {
        for (int l = 0; l < b.used; ++l) {
            Contact& c = contacts_[static_cast<size_t>(b.contact[l])];
            c.f1.impulse = b.f1.impulse[l];
            c.f2.impulse = b.f2.impulse[l];
            c.twist.impulse = b.twist.impulse[l];
            for (int i = 0; i < c.count; ++i) c.p[i].n.impulse = b.p[i].impulse[l];
        }
    }
    for (int it = 0; it < s_.positionIterations; ++it)
        for (Contact& c : contacts_)
            if (c.penetrating) solvePosition(c);
    // The immovable body soaks up impulses; keep it at rest for the next user.
    SolverBody& ground = (*bodies_)[0];
    ground.v = ground.w = ground.vp = ground.wp = Vec3(0.0f);
    for (Contact& c : contacts_) {
        for (int i = 0; i < c.count; ++i) c.store->n[i] = c.p[i].n.impulse;
        c.store->t1 = c.f1.impulse;
        c.store->t2 = c.f2.impulse;
        c.store->twist = c.twist.impulse;
    }
    contacts_.clear();
}

}  // namespace zy::phys
