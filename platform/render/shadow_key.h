// Shadow key: a fingerprint of what a shadow map is drawn from (the light's view, and each
// caster's shape and placement to the nearest shadow-map texel), so the renderer draws the map
// again only when its picture would change by a texel or more. Pure: no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace zy {

struct SceneDraw;

struct ShadowKey {
    uint64_t value = 0xcbf29ce484222325ULL;    // never 0 once anything is added
    void add(const glm::mat4& lightViewProj);  // exactly, bit for bit
    // A caster: its placement (the model's axes and origin in world units) taken to whole texels.
    void add(int shape, const glm::mat4& model, float texel);

private:
    void mix(uint64_t x);
};

// The shadow map's plan for a frame: the light's view over `reach` units of road ahead of the
// camera, whole texels of a map `mapSize` texels across; the casters (the opaque parts inside it
// that are not flat, by shape and place in the frame's instance order: the opaque lists one
// after the other); and the key of all that.
struct ShadowPlan {
    glm::mat4 lightViewProj{1.0f};
    std::vector<std::pair<int, size_t>> casters;  // shape, index into the frame's instances
    uint64_t key = 0;
};
void planShadows(const SceneDraw& draw, int mapSize, float reach, ShadowPlan& out);

}  // namespace zy
