// Scene view: what a renderer draws this frame, gathered from the scene without any GL — the
// view of the first live camera, the light, mesh-part instances by shape (culled to the view,
// split into opaque and see-through), camera-facing sprites and particle bursts.
//
// Handedness: a camera looks along its object's +z with +y up, and its +x is the RIGHT of the
// screen. So with the camera looking along -x, +z appears to the right. The view matrix mirrors
// the camera's z into GL's looking-down -z convention; that mirror flips the screen winding of
// every triangle, which the renderer undoes with glFrontFace(GL_CW) (see `mirrored`).
#pragma once

#include <array>
#include <vector>

#include "platform/render/components.h"
#include "platform/render/primitives.h"

namespace zy {

class Scene;

struct ViewSetup {
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    Vec3 eye{0.0f};
    Vec3 forward{0, 0, -1}, right{1, 0, 0}, up{0, 1, 0};  // world directions; right = screen right
    Color sky{0.55f, 0.72f, 0.9f, 1.0f};
    float fogStart = 300.0f, fogEnd = 1200.0f;
    float fogBase = 0.0f, fogHeight = 0.0f;  // the fog thins out above fogBase over fogHeight (0: it does not)
    bool fromCamera = false;                 // false: no live camera, a default view
};

struct LightSetup {
    Vec3 direction = glm::normalize(Vec3(-0.4f, -1.0f, 0.3f));  // the way the light travels
    glm::vec3 color{1.0f, 0.96f, 0.88f};                        // colour × intensity
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
};

struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normal;  // inverse transpose of the model's 3 × 3
    Color color;
    float depth;  // along the view direction, for sorting
    float size;   // radius on screen, as a share of half the screen's height
};

struct BillboardInstance {
    Vec3 centre;
    Vec3 right, up;  // half extents in world units
    Color color;
    const Sprite* sprite = nullptr;  // particles: none (a soft disc)
    float depth;
    float glow = 0.0f;  // particles: 1 glows like fire (adds light), 0 covers like smoke
};

struct SceneDraw {
    ViewSetup view;
    LightSetup light;
    // Index shape × 2 + (model mirrored by a negative scale ? 1 : 0).
    std::array<std::vector<MeshInstance>, kShapeCount * 2> opaque, blended;
    // Opaque lists hold first the parts drawn large (front to back), then the small ones (front
    // to back): how many are large, each list.
    std::array<size_t, kShapeCount * 2> opaqueFine{};
    std::vector<BillboardInstance> sprites;    // back to front
    std::vector<BillboardInstance> particles;  // back to front
    size_t culled = 0;                         // mesh parts left out as outside the view
    void clear();
};

// Parts smaller than this on screen (radius over half the screen's height) may be drawn coarse.
constexpr float kFineSize = 0.12f;

ViewSetup viewFor(const Scene& scene, float aspect);
glm::mat4 localMatrix(const SceneObject& o);  // T × R × S of the local transform

// Gathers the frame. `time` is the engine's game time (particle bursts age by it).
void gatherScene(const Scene& scene, double time, float aspect, SceneDraw& out);

}  // namespace zy
