// Rendering parts of objects: meshes built from primitives, sprites, particle systems, the camera
// and the light. The engine keeps their state; the renderer draws them.
#pragma once

#include <string>
#include <vector>

#include "platform/render/shape.h"
#include "platform/scene/asset.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui.h"

namespace zy {

// One primitive of a mesh, placed relative to its object.
struct MeshPart {
    Shape shape = Shape::Box;
    Vec3 position{0.0f};
    Quat rotation = identityQuat();
    Vec3 scale{1.0f};
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
};

class MeshRenderer : public Component {
public:
    static constexpr const char* kType = "MeshRenderer";
    const char* typeName() const override { return kType; }
    std::vector<MeshPart> parts;
};

// A flat picture facing the camera (roadside characters and signs).
class SpriteRenderer : public Component {
public:
    static constexpr const char* kType = "SpriteRenderer";
    const char* typeName() const override { return kType; }
    Ref<Sprite> sprite;
    Color color{1, 1, 1, 1};
    glm::vec2 size{10.0f, 10.0f};  // world units
};

// A burst of particles started by play(); the renderer animates it from the start time.
class ParticleSystem : public Component {
public:
    static constexpr const char* kType = "ParticleSystem";
    const char* typeName() const override { return kType; }
    int count = 24;
    float duration = 1.0f;  // seconds of game time
    float speed = 30.0f;
    float size = 2.0f;
    Color color{1.0f, 0.6f, 0.1f, 1.0f};
    Color endColor{0.3f, 0.3f, 0.3f, 0.0f};
    float gravity = 0.0f;

    void play();
    unsigned playCount() const { return plays_; }
    // Game time of the last play() and the position at which it started.
    double startTime() const { return startTime_; }
    Vec3 origin() const { return origin_; }
    uint32_t seed() const { return seed_; }

private:
    unsigned plays_ = 0;
    double startTime_ = -1.0e9;
    Vec3 origin_{0.0f};
    uint32_t seed_ = 0;
};

class Camera : public Component {
public:
    static constexpr const char* kType = "Camera";
    const char* typeName() const override { return kType; }
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.5f;
    float farPlane = 2000.0f;
    Color sky{0.55f, 0.72f, 0.9f, 1.0f};
    float fogStart = 300.0f;
    float fogEnd = 1200.0f;
    // Ground fog: above fogBase (world height) the fog thins out, gone fogHeight higher; so far
    // things low down come out of the haze while high ones (peaks) stay clear. 0: even fog.
    float fogBase = 0.0f;
    float fogHeight = 0.0f;
    // Framing for a screen taller than wide, applied fully at 9:19.5 and narrower and in
    // proportion up to square (a square or wider screen keeps the plain view): the view is drawn
    // from `tallLift` units higher, turned `tallPitch` degrees further down, with a vertical field
    // of view of `tallFov` (0: the rule above), and its centre moved down by `tallShift` of half
    // the screen's height. Only the picture changes: the camera object stays where it is.
    float tallLift = 0.0f;
    float tallPitch = 0.0f;
    float tallFov = 0.0f;
    float tallShift = 0.0f;

protected:
    void onAttached() override;
    void onDetached() override;
};

class Light : public Component {
public:
    static constexpr const char* kType = "Light";
    const char* typeName() const override { return kType; }
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.38f, 0.45f, 1.0f};
    // The light shines along the object's forward (+z turned by its rotation).
};

}  // namespace zy
