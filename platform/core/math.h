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

inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
inline float length(Vec3 v) { return glm::length(v); }
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

}  // namespace zy
