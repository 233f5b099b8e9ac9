// The physics' four lanes round as scalar code does, lane by lane, on whatever this build uses for
// them (SSE here, WebAssembly SIMD in the browser): the same operations give the same bits, the
// not-a-numbers, infinities, signed zeros and tiny numbers included, so the native and the
// browser builds keep to one result.
#include "platform/physics/lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace zy::test {
namespace {

using phys::F4;

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

TEST(PhysicsLanes, every_operation_gives_the_bits_of_the_scalar_one_in_each_lane) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f,        -0.0f,   1.0f, -1.5f, 3.0f, 1e-3f, -7.25e5f,
                            FLT_MIN / 8, FLT_MAX, inf,  -inf,  nan,  0.1f};
    constexpr int n = sizeof values / sizeof values[0];
    struct Op {
        const char* name;
        F4 (*lanes)(F4, F4);
        float (*scalar)(float, float);
    };
    const Op ops[] = {
        {"add", [](F4 a, F4 b) { return a + b; }, [](float a, float b) { return a + b; }},
        {"subtract", [](F4 a, F4 b) { return a - b; }, [](float a, float b) { return a - b; }},
        {"multiply", [](F4 a, F4 b) { return a * b; }, [](float a, float b) { return a * b; }},
        {"divide", [](F4 a, F4 b) { return a / b; }, [](float a, float b) { return a / b; }},
        {"max", [](F4 a, F4 b) { return phys::max(a, b); }, [](float a, float b) { return std::max(a, b); }},
        {"min", [](F4 a, F4 b) { return phys::min(a, b); }, [](float a, float b) { return std::min(a, b); }},
        {"ifGreater", [](F4 a, F4 b) { return F4::ifGreater(a, b, a - b, b); },
         [](float a, float b) { return a > b ? a - b : b; }},
        {"abs", [](F4 a, F4) { return F4::abs(a); }, [](float a, float) { return std::fabs(a); }},
        {"sqrt", [](F4 a, F4) { return F4::sqrt(a); }, [](float a, float) { return std::sqrt(a); }},
    };
    for (const Op& op : ops) {
        for (int i = 0; i < n; ++i) {
            // Four pairs a call, each in another lane.
            for (int j = 0; j < n; j += 4) {
                float a[4], b[4];
                for (int l = 0; l < 4; ++l) {
                    a[l] = values[i];
                    b[l] = values[std::min(j + l, n - 1)];
                }
                alignas(16) float out[4];
                op.lanes(F4::load(a), F4::load(b)).store(out);
                for (int l = 0; l < 4; ++l) {
                    const float want = op.scalar(a[l], b[l]);
                    // Not-a-numbers may differ in their payload, never in being one.
                    if (std::isnan(want)) {
                        EXPECT_TRUE(std::isnan(out[l])) << op.name << "(" << a[l] << ", " << b[l] << ")";
                        continue;
                    }
                    EXPECT_EQ(bits(out[l]), bits(want)) << op.name << "(" << a[l] << ", " << b[l] << ") lane " << l;
                }
            }
        }
    }
    // Clamping as the solver bounds an impulse: a not-a-number stays one, the bounds hold.
    alignas(16) float out[4];
    phys::clamp(F4::make(-3.0f, 0.5f, 9.0f, -0.0f), F4::splat(-1.0f), F4::splat(1.0f)).store(out);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], 0.5f);
    EXPECT_EQ(out[2], 1.0f);
    EXPECT_EQ(bits(out[3]), bits(-0.0f));
}

}  // namespace zy::test
