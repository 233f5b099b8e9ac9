// PCG32 (O'Neill): small, fast and the same on every platform.
#include "platform/foundation/random.h"

namespace zy {

void Random::reseed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t Random::range(int32_t lo, int32_t hiExclusive) {
    if (hiExclusive <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::rangeFloat(float lo, float hi) {
    // 24 random bits over [0, 2^24] inclusive so that both ends can come up.
    const uint32_t r = next() % ((1u << 24) + 1u);
    const float t = static_cast<float>(r) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * t;
}

}  // namespace zy
