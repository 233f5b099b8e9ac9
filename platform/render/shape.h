// The shapes a mesh part is made of; the render model and its backends share them.
#pragma once

namespace zy {

enum class Shape { Box, Cylinder, Cone, Sphere, Capsule, Plane };

}  // namespace zy
