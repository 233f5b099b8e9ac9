// Shadow key: FNV-1a over 64-bit words.
#include "platform/render/shadow_key.h"

#include <cmath>
#include <cstring>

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

}  // namespace zy
