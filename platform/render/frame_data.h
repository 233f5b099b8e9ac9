// Frame data: everything a backend draws for a frame, made by the render model from the scene
// (see frame_builder.h) and nothing of the scene itself: the 3D draw list (the view, the light,
// mesh-part instances by shape, camera-facing sprites and particles), the UI draw list (the
// canvases, or the advertisement card over everything) and the pictures the sprites name.
// A backend (render_backend.h) takes it as it is and draws it.
//
// Handedness: a camera looks along its object's +z with +y up, and its +x is the RIGHT of the
// screen. So with the camera looking along -x, +z appears to the right. The view matrix mirrors
// the camera's z into GL's looking-down -z convention; that mirror flips the screen winding of
// every triangle, which a backend undoes (see `SceneDraw::opaque`).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/math.h"
#include "platform/render/primitives.h"
#include "platform/ui/ui_quad.h"

namespace zy {

// A sprite's picture as the draw data names it: a number the render model gives each distinct
// recipe (0: none, a plain white picture). The same recipe keeps its number for as long as the
// book lives, across scene loads, so a backend makes each picture once.
using PictureId = uint32_t;

struct Picture {
    nlohmann::json recipe;  // what the sprite rasteriser makes the picture from
    std::string name;       // of the first sprite with this recipe, for error messages
};

class PictureBook {
public:
    // The recipe's number (`key` is its text); a new recipe gets the next one.
    PictureId add(const std::string& key, const nlohmann::json& recipe, const std::string& name);
    // Throws std::out_of_range for a number the book never gave.
    const Picture& at(PictureId id) const;
    size_t size() const { return pictures_.size(); }

private:
    std::deque<Picture> pictures_;  // number k + 1 is pictures_[k]
    std::unordered_map<std::string, PictureId> byRecipe_;
};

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
    PictureId picture = 0;  // particles: none (a soft disc)
    float depth;
    float glow = 0.0f;  // particles: 1 glows like fire (adds light), 0 covers like smoke
};

// The 3D draw list.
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

struct FrameData {
    int width = 1, height = 1;  // of the target, in pixels: the UI is laid out to it
    int sceneLoads = 0;         // the scene's generation (a new scene, or a best run's playback)
    // The 3D pass is drawn: false before a scene has loaded and while the advertisement card
    // covers the screen (`world` is then empty and only the UI is drawn).
    bool drawsWorld = false;
    bool adCard = false;  // the UI is the advertisement card
    SceneDraw world;
    UiDrawList ui;                          // sprite quads name their picture, not the sprite
    const PictureBook* pictures = nullptr;  // what the picture numbers stand for
};

}  // namespace zy
