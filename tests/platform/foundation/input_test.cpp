// A gamepad's stick as the game is given it: the dead zone, steps of 0.05, and a stick held on a
// step's edge that keeps its value rather than trembling between two.
#include "platform/foundation/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zy::test {
namespace {

TEST(PadAxis, the_dead_zone_the_steps_and_a_stick_held_on_an_edge) {
    struct Case {
        float raw, was, expected;
    } cases[] = {
        {0.19f, 0.0f, 0.0f},
        {-0.19f, 0.0f, 0.0f},
        {0.21f, 0.0f, 0.0f},  // on the dead zone's edge: still at rest
        {0.22f, 0.0f, 0.2f},
        {0.72f, 0.0f, 0.7f},
        {-0.83f, 0.0f, -0.85f},
        {1.7f, 0.0f, 1.0f},
        {0.735f, 0.7f, 0.7f},
        {0.745f, 0.7f, 0.75f},  // a step up only clearly past the edge
        {0.665f, 0.7f, 0.7f},
        {0.655f, 0.7f, 0.65f},  // and down
        {0.19f, 0.2f, 0.2f},
        {0.18f, 0.2f, 0.0f},   // back into the dead zone
        {-0.3f, 0.2f, -0.3f},  // the other way at once
        {std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(padAxisFollow(c.raw, c.was), c.expected) << c.raw << " after " << c.was;
        const float v = padAxisValue(c.raw);
        EXPECT_EQ(padAxisValue(v), v) << "taken twice, " << c.raw << " is the same";
    }
}

}  // namespace
}  // namespace zy::test
