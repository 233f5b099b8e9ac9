// Narrow phase: exact tests between two oriented boxes (separating axes), the contact manifold of
// a solid pair and the overlap tests of trigger pairs, swept or not.
// Pure functions of the two boxes: no state, no knowledge of bodies or pairs.
#pragma once

#include <cstdint>

#include "platform/physics/geometry.h"

namespace zy::phys {

struct ManifoldPoint {
    Vec3 p;       // world point, midway between the two surfaces
    float sep;    // separation along the normal, negative when penetrating
    uint32_t id;  // feature key: the same touching features give the same key from step to step
};

struct Manifold {
    Vec3 n{0.0f, 1.0f, 0.0f};  // unit normal pointing from box a to box b
    int count = 0;
    uint8_t feature = 0;  // the separating feature used (0: none); hand it back next step
    ManifoldPoint pts[4];
};

// Contact points between a and b whose separation is at most `margin` (speculative points
// ahead of touching included). Returns the number of points (0: farther apart than margin).
// `previous` is the last step's feature of the same pair: while it still separates nearly as
// well as the best one it is kept, so resting boxes do not flip between equal faces.
int collideBoxes(const Box& a, const Box& b, float margin, Manifold& out, uint8_t previous = 0);

// True when the boxes share interior volume (touching faces do not count).
bool boxesOverlap(const Box& a, const Box& b);

// True when the boxes overlap at any time of a step in which b moved by `d` relative to a,
// ending at the boxes' current poses (orientations held at their current values).
bool boxesOverlapSwept(const Box& a, const Box& b, Vec3 d);

}  // namespace zy::phys
