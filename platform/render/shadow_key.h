// Shadow key: a fingerprint of what a shadow map is drawn from (the light's view, and each
// caster's shape and placement to the nearest shadow-map texel), so the renderer draws the map
// again only when its picture would change by a texel or more. Pure: no GL.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace zy {

struct ShadowKey {
    uint64_t value = 0xcbf29ce484222325ULL;    // never 0 once anything is added
    void add(const glm::mat4& lightViewProj);  // exactly, bit for bit
    // A caster: its placement (the model's axes and origin in world units) taken to whole texels.
    void add(int shape, const glm::mat4& model, float texel);

private:
    void mix(uint64_t x);
};

}  // namespace zy
