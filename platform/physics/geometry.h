// Physics geometry: oriented boxes, bounds and the small vector helpers the physics stages share.
// Internal to platform/physics; scripts never see these types.
#pragma once

#include <cmath>

#include "platform/foundation/math.h"

namespace zy::phys {

// Axis-aligned bounds.
struct Aabb {
    Vec3 lo{0.0f}, hi{0.0f};
};

// An oriented box in world space: centre, unit axes (the columns of its rotation) and half sizes.
struct Box {
    Vec3 c{0.0f};
    Vec3 ax[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 h{0.5f};

    void setRotation(Quat q) {
        const glm::mat3 m = glm::mat3_cast(q);
        ax[0] = m[0];
        ax[1] = m[1];
        ax[2] = m[2];
    }
    // Half size of the box's bounds along each world axis.
    Vec3 extent() const { return glm::abs(ax[0]) * h.x + glm::abs(ax[1]) * h.y + glm::abs(ax[2]) * h.z; }
    Aabb bounds() const {
        const Vec3 e = extent();
        return {c - e, c + e};
    }
    float radius() const { return glm::length(h); }
};

// A stable orthonormal pair perpendicular to unit n (the same n always gives the same pair).
inline void tangentBasis(Vec3 n, Vec3& t1, Vec3& t2) {
    if (std::fabs(n.x) >= 0.57735f)
        t1 = glm::normalize(Vec3(n.y, -n.x, 0.0f));
    else
        t1 = glm::normalize(Vec3(0.0f, n.z, -n.y));
    t2 = glm::cross(n, t1);
}

// Rotation by the angle-axis vector w*dt applied to q, renormalised.
inline Quat integrateRotation(Quat q, Vec3 w, float dt) {
    const Vec3 half = w * (0.5f * dt);
    const float a = glm::length(half);
    if (a < 1e-9f) return q;
    const float s = trig::sin(a) / a;
    const Quat d(trig::cos(a), half.x * s, half.y * s, half.z * s);
    return glm::normalize(d * q);
}

}  // namespace zy::phys
