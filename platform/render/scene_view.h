// Scene view: the 3D draw list of a frame (frame_data.h), gathered from the scene without any
// GL: the view of the first live camera, the light, mesh-part instances by shape (culled to the
// view, split into opaque and see-through), camera-facing sprites and particle bursts.
#pragma once

#include <unordered_map>

#include "platform/render/components.h"
#include "platform/render/frame_data.h"

namespace zy {

class Scene;

// The picture numbers of one scene's sprites, kept in a book that outlives scenes (a reloaded
// scene's sprites are the same pictures). A new scene's sprites are new objects, perhaps at the
// addresses of the old ones: sceneChanged() forgets the old ones.
class ScenePictures {
public:
    explicit ScenePictures(PictureBook& book) : book_(book) {}
    PictureId of(const Sprite* sprite);  // 0 for none
    void sceneChanged() { bySprite_.clear(); }
    const PictureBook& book() const { return book_; }

private:
    PictureBook& book_;
    std::unordered_map<const Sprite*, PictureId> bySprite_;
};

ViewSetup viewFor(const Scene& scene, float aspect);
glm::mat4 localMatrix(const SceneObject& o);  // T × R × S of the local transform

// Gathers the frame. `time` is the engine's game time (particle bursts age by it). Sprites name
// their pictures through `pictures` (without it: 0, as particles do).
void gatherScene(const Scene& scene, double time, float aspect, SceneDraw& out, ScenePictures* pictures = nullptr);

}  // namespace zy
