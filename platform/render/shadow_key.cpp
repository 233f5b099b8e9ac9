// Shadow key: FNV-1a over 64-bit words.
#include "platform/render/shadow_key.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/frame_data.h"

namespace zy {

void ShadowKey::mix(uint64_t x) {
    for (int i = 0; i < 8; ++i) {
        value ^= (x >> (i * 8)) & 0xFF;
        value *= 0x100000001b3ULL;
    }
    if (value == 0) value = 1;
}

void ShadowKey::add(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            uint32_t bits = 0;
            std::memcpy(&bits, &m[c][r], sizeof bits);
            mix(bits);
        }
}

void ShadowKey::add(int shape, const glm::mat4& model, float texel) {
    mix(static_cast<uint64_t>(shape) | 0x5a00000000000000ULL);
    // A unit primitive reaches half an axis from its origin: an axis that changes by a texel moves
    // a corner by half of one.
    const float step = texel > 0.0f ? texel : 1.0f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) mix(static_cast<uint64_t>(static_cast<int64_t>(std::floor(model[c][r] / step))));
}

void planShadows(const SceneDraw& draw, int mapSize, float reach, ShadowPlan& out) {
    // The light's view covers the stretch of road ahead of the camera where the play is.
    const ViewSetup& v = draw.view;
    Vec3 ahead(v.forward.x, 0.0f, v.forward.z);
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0, 0, -1);
    const Vec3 centre = v.eye + ahead * (reach * 0.5f);
    const Vec3 d = draw.light.direction;
    const Vec3 up = std::abs(d.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const float r = reach * 0.6f;
    glm::mat4 lightView = glm::lookAt(centre - d * 1500.0f, centre, up);
    // Whole texels only, so edges do not crawl as the camera sways.
    const float texel = 2.0f * r / static_cast<float>(std::max(mapSize, 1));
    glm::vec4 o = lightView * glm::vec4(0, 0, 0, 1);
    lightView = glm::translate(glm::mat4(1.0f), Vec3(std::round(o.x / texel) * texel - o.x,
                                                     std::round(o.y / texel) * texel - o.y, 0.0f)) *
                lightView;
    const glm::mat4 lightProj = glm::ortho(-r, r, -r, r, 1.0f, 3000.0f);
    const glm::mat4 lightViewProj = lightProj * lightView;
    out.lightViewProj = lightViewProj;

    // Casters: opaque parts inside the light's box that are not flat. Flat parts (the road's
    // slabs, the ground) receive shadows; what they would cast is a sliver at their edge, and
    // leaving them out spares most of the shadow map's fill.
    out.casters.clear();
    ShadowKey key;
    key.add(lightViewProj);
    size_t index = 0;
    for (size_t k = 0; k < draw.opaque.size(); ++k) {
        const int shape = static_cast<int>(k / 2);
        for (const MeshInstance& i : draw.opaque[k]) {
            const size_t at = index++;
            if (shape == shapeIndex(Shape::Plane)) continue;
            const glm::mat3 m(i.model);
            const float a = glm::length(m[0]), b = glm::length(m[1]), c = glm::length(m[2]);
            if (std::min({a, b, c}) < 0.08f * std::max({a, b, c})) continue;
            const glm::vec4 p = lightViewProj * glm::vec4(Vec3(i.model[3]), 1.0f);
            const float beyond = primitiveRadius(static_cast<Shape>(shape)) * std::max({a, b, c}) / r;
            if (p.x < -1.0f - beyond || p.x > 1.0f + beyond || p.y < -1.0f - beyond || p.y > 1.0f + beyond) continue;
            out.casters.push_back({shape, at});
            key.add(shape, i.model, texel);
        }
    }
    out.key = key.value;
}

}  // namespace zy
