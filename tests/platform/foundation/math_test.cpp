// The engine's own trigonometry: as accurate as the C library's, with its signs and zeros,
// and the Euler conversions built on it.
#include "platform/foundation/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zy {
namespace {

// Distance in float steps between a and the correctly rounded value of the double `exact`.
float ulps(float a, double exact) {
    const float e = static_cast<float>(exact);
    // A correctly rounded result counts as 0, so the worst value of a sweep grows only from
    // results that missed the nearest float.
    if (a == e) return 0.0f;
    // The gap is taken upwards from the magnitude, so it fits the size of the value: at 1.0 it is
    // 2^-23, at 0 it is the smallest denormal.
    const float step = std::nextafter(std::fabs(e), std::numeric_limits<float>::infinity()) - std::fabs(e);
    return static_cast<float>(std::fabs(static_cast<double>(a) - exact) / step);
}

TEST(Trig, within_one_float_step_of_the_exact_value_over_the_ranges_a_game_uses) {
    float worst = 0.0f;
    for (int i = -200000; i <= 200000; ++i) {
        const float x = static_cast<float>(i) * 0.000731f;  // about -146 to 146 radians
        worst = std::max(worst, ulps(trig::sin(x), std::sin(static_cast<double>(x))));
        worst = std::max(worst, ulps(trig::cos(x), std::cos(static_cast<double>(x))));
        const float u = static_cast<float>(i) / 200000.0f;  // -1 to 1
        worst = std::max(worst, ulps(trig::asin(u), std::asin(static_cast<double>(u))));
        worst = std::max(worst, ulps(trig::acos(u), std::acos(static_cast<double>(u))));
        // The multiplier scatters y against the steadily growing x. The product stays below 2^31
        // (200000 * 7919 is about 1.58e9), and because % keeps the sign of i, y runs from -39 to
        // -13 for negative i and from -13 to 13 otherwise.
        const float y = static_cast<float>((i * 7919) % 2001 - 1000) * 0.013f;
        worst = std::max(worst, ulps(trig::atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x))));
    }
    EXPECT_LE(worst, 1.0f);
}

TEST(Trig, edges_follow_the_c_library) {
    const float pi = static_cast<float>(M_PI), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float y, x;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{-0.0f, 1.0f}, Case{0.0f, -1.0f}, Case{-0.0f, -1.0f}, Case{0.0f, 0.0f},
                   Case{-0.0f, -0.0f}, Case{1.0f, 0.0f}, Case{-1.0f, -0.0f}, Case{inf, 1.0f}, Case{1.0f, -inf},
                   Case{-inf, -inf}, Case{3.0f, -3.0f}}) {
        const float got = trig::atan2(c.y, c.x), want = std::atan2(c.y, c.x);
        EXPECT_EQ(got, want) << c.y << ", " << c.x;
        // EXPECT_EQ holds 0.0 and -0.0 equal, so the sign of a zero needs a check of its own:
        // atan2(-0.0, 1) must give -0.0.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.y << ", " << c.x;
    }
    EXPECT_EQ(trig::asin(1.0f), pi / 2);
    EXPECT_EQ(trig::asin(-1.0f), -pi / 2);
    EXPECT_EQ(trig::acos(-1.0f), pi);
    EXPECT_EQ(trig::acos(1.0f), 0.0f);
    EXPECT_EQ(trig::sin(0.0f), 0.0f);
    EXPECT_EQ(trig::cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(trig::asin(1.5f)));
    EXPECT_TRUE(std::isnan(trig::sin(inf)));
    EXPECT_TRUE(std::isnan(trig::atan2(std::nanf(""), 1.0f)));
}

TEST(Trig, euler_angles_survive_the_round_trip_through_a_quaternion) {
    for (Vec3 e :
         {Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(350, 180, 1), Vec3(45, 270, 90), Vec3(0, 180, 0), Vec3(89.5f, 12, 0)}) {
        const Quat q = eulerToQuat(e);
        const Quat back = eulerToQuat(quatToEuler(q));
        // q and -q are the same rotation, so a dot product of 1 or -1 will do. Quaternions are
        // compared rather than angles because different Euler triples can describe one rotation.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    const Quat q = angleAxis(static_cast<float>(M_PI) / 2, Vec3(0, 1, 0));
    const Vec3 turned = q * Vec3(1, 0, 0);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    // A quarter turn about +y carries +x to -z, which pins the right-handed sense of the turn.
    EXPECT_NEAR(turned.z, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace zy
