// Vectors, quaternions and Euler angles for the engine and the scripts.
// Euler angles are in degrees and compose as z first, then x, then y (each about the world
// axes), which is the convention the scene files and the scripts use throughout.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zy {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Rotation from Euler angles in degrees: z, then x, then y.
Quat eulerToQuat(Vec3 degrees);
// Euler angles in degrees (each in [0, 360)) that eulerToQuat turns back into q.
Vec3 quatToEuler(Quat q);
// Rotation by `radians` about the unit `axis` (glm::angleAxis with the engine's own sine).
Quat angleAxis(float radians, Vec3 axis);

inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
inline float length(Vec3 v) { return glm::length(v); }
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

// Trigonometry for everything the simulation's state depends on. The C libraries of the
// platforms round sinf, cosf, asinf and atan2f differently, which makes a run drift apart
// between the desktop and the browser; these are built from + - * / and sqrt in double
// precision only, so they give the same bits everywhere. Rendering may use std:: freely.
namespace trig {
float sin(float radians);
float cos(float radians);
float asin(float x);            // [-pi/2, pi/2]; NaN outside [-1, 1]
float acos(float x);            // [0, pi]; NaN outside [-1, 1]
float atan2(float y, float x);  // (-pi, pi], signs and zeros as std::atan2
}  // namespace trig

}  // namespace zy
