// The physics world's own records of colliders, bodies and pairs (internal to platform/physics).
// Components stay the scripts' view; these mirror what the simulation needs, keyed by slots that
// stay fixed while a component is registered.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/body.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/narrow_phase.h"
#include "platform/physics/pair_map.h"
#include "platform/physics/slot_list.h"
#include "platform/physics/solver.h"
#include "platform/physics/world.h"

namespace zy {
class BoxCollider;
class RigidBody;
class SceneObject;
}  // namespace zy

namespace zy::phys {

constexpr float kSpeculative = 0.02f;  // u: contact points are kept this far ahead of touching
constexpr float kTouchSlop = 0.01f;    // u: a pair with a point this close or closer touches
constexpr float kWarmMatch = 0.05f;    // u: an old contact point this near a new one passes on its impulses
// u: a manifold is carried along with its two boxes while no point of either has moved by more than
// this against the other since it was made (the shift and the turn of each, summed).
constexpr float kKeepMove = 5e-4f;
// A manifold is made with this much more reach than the step needs, so that one made for boxes
// still speeding up (falling together) can be carried along over the next steps.
constexpr float kReachSpare = 1.5f;

// Equal bit for bit (0 and -0 differ; a not-a-number equals itself).
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct ColliderRec {
    BoxCollider* comp = nullptr;
    SceneObject* obj = nullptr;
    uint32_t serial = 0;  // registration order: the deterministic identity of pairs
    uint32_t epoch = 0;   // bumps each time the collider joins the simulation
    int32_t live = -1;    // 0 while taking part in the simulation, -1 when not
    int32_t body = -1;    // attached live body slot, -1: static
    bool inUse = false;
    bool removed = false;       // left the world; the slot is freed once its pairs have ended
    bool attachDirty = true;    // the attached body must be looked up again
    bool attachQueued = false;  // listed for the attachment look-up
    bool queued = false;        // listed to be looked at in the next step
    bool geomDirty = true;      // the world box must be rebuilt from the transform
    bool moved = true;          // changed since the last detection (pairs must be looked at)
    bool hasSweep = false;      // sweepFrom is meaningful (no teleport, no fresh start)
    bool valid = true;          // the pose is finite
    bool relDirty = true;       // the pose in the body frame must be rebuilt
    bool warned = false;
    bool trigger = false;
    uint8_t motion = kStatic;
    float friction = 0.5f;
    unsigned version = 0;  // transform version seen
    Vec3 centerSeen{0.0f}, sizeSeen{1.0f};
    // Pose in the body frame (body colliders): centre, rotation and half size.
    Vec3 relCenter{0.0f};
    Quat relRot = identityQuat();
    Quat rotSeen{0.0f, 0.0f, 0.0f, 0.0f};  // static colliders: the rotation and scale the box was
    Vec3 scaleSeen{0.0f};                  // built from (a pure move keeps axes and size)
    Box box;                               // the world box at the current detection
    uint64_t boxStamp = 0;                 // new with every write of box (0: never written)
    Vec3 sweepFrom{0.0f};                  // box centre at the previous detection
};

struct BodyRec {
    RigidBody* comp = nullptr;
    SceneObject* obj = nullptr;
    int32_t live = -1;
    bool inUse = false;
    bool removed = false;
    bool kinematic = false;  // as last seen on the component
    bool sleeping = false;
    bool massDirty = true;
    bool poseDirty = true;  // read the pose from the transform at the next step
    bool warnedNonFinite = false;
    bool queued = false;        // listed to be looked at in the next step
    bool settingsDirty = true;  // read the component's settings and velocities at the next step
    int32_t awake = -1;         // index in the awake list (live and not sleeping), -1: not in it
    int32_t group = -1;         // sleeping group
    unsigned version = 0;
    Vec3 pos{0.0f};  // body frame: the object's world position and rotation
    Quat rot = identityQuat();
    Vec3 localCom{0.0f};         // centre of mass in the body frame
    glm::mat3 invInertia{1.0f};  // per unit mass, about the centre of mass, body axes
    float restTime = 0.0f;
    Vec3 v{0.0f}, w{0.0f};            // velocities (written back to the component when they change)
    Vec3 vShown{0.0f}, wShown{0.0f};  // the velocities the component holds
    // The object and the component hold what the world last wrote (pose, velocities), nothing
    // else having written them since: a write-back of the same values can be left out.
    bool objectInSync = false;
    SlotList<3> colliders;  // attached live colliders
    // The component's settings as last read, kept here so that a step reads no component.
    float mass = 1.0f;
    float drag = 0.0f, angularDrag = 0.0f;
    bool useGravity = true;
    Constraints constraints;
    Vec3 force{0.0f};  // taken from the component, applied by the next integration

    Vec3 com() const { return pos + rot * localCom; }
};

// A pair as the step's pair pass reads it (one cache line); its contact (manifold and impulses)
// is kept apart, at the same index, so that passes over unchanged pairs stay small.
struct Pair {
    uint64_t key = 0;
    int32_t a = -1, b = -1;  // collider slots; serial(a) < serial(b)
    uint32_t epochA = 0, epochB = 0;
    BoxCollider* compA = nullptr;  // the colliders' components, for the events
    BoxCollider* compB = nullptr;
    // What the solve needs of the two sides, as the pair was last examined (a change to either
    // side's body, motion or friction has the pair examined again).
    int32_t ownerA = -1, ownerB = -1;         // the sides' body slots (any motion), -1: none
    float friction = 0.0f;                    // the smaller of the two
    uint8_t count = 0;                        // the contact's point count
    bool dynamicA = false, dynamicB = false;  // the side belongs to a dynamic body
    bool trigger = false;                     // a trigger pair: overlap and entry only, no response
    bool touching = false;                    // contact: touching; trigger: overlapping
    bool seen = false;                        // reported by this step's broad phase
    bool fast = false;                        // a side moved fast at the last look (see limitFastMotion)
};
static_assert(sizeof(Pair) <= 64, "a pair is read by every step: keep it to one cache line");

struct PairContact {
    Manifold m;  // the manifold of the last step
    ContactImpulses imp;
    // The manifold last made by colliding the boxes, and what it was made from: the two boxes
    // (with their stamps) and the reach. A pair examined again whose boxes have not been written
    // since (resting boxes keep their poses bit for bit) keeps it as it is; one whose boxes moved
    // together, no point of either more than kKeepMove from where it was then against the other
    // (boxes falling or resting as one, hardly turning), keeps it carried along with them, as long
    // as the reach has not grown past the one it was made with.
    Manifold made;
    Box boxA, boxB;
    uint64_t stampA = 0, stampB = 0;  // 0: nothing made
    float reach = 0.0f;
};

}  // namespace zy::phys
