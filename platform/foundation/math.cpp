// Euler conversions for the engine's angle convention, and the engine's own trigonometry.
#include "platform/foundation/math.h"

#include <cmath>
#include <limits>

namespace zy {

namespace trig {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 in two parts: the first has zeros in its low bits, so k * kHalfPiHi is exact for the
// k a float argument can need.
constexpr double kHalfPiHi = 1.57079632673412561417e+00;
constexpr double kHalfPiLo = 6.07710050650619224932e-11;
constexpr double kSqrt3 = 1.73205080756887729353;

// Taylor series on [-pi/4, pi/4]: the first dropped terms are below 1e-16.
double sinPoly(double r) {
    const double r2 = r * r;
    double p = 1.0 / 1307674368000.0;  // 1/15!
    p = p * -r2 + 1.0 / 6227020800.0;
    p = p * -r2 + 1.0 / 39916800.0;
    p = p * -r2 + 1.0 / 362880.0;
    p = p * -r2 + 1.0 / 5040.0;
    p = p * -r2 + 1.0 / 120.0;
    p = p * -r2 + 1.0 / 6.0;
    p = p * -r2 + 1.0;
    return r * p;
}

double cosPoly(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * -r2 + 1.0 / 87178291200.0;
    p = p * -r2 + 1.0 / 479001600.0;
    p = p * -r2 + 1.0 / 3628800.0;
    p = p * -r2 + 1.0 / 40320.0;
    p = p * -r2 + 1.0 / 720.0;
    p = p * -r2 + 1.0 / 24.0;
    p = p * -r2 + 1.0 / 2.0;
    p = p * -r2 + 1.0;
    return p;
}

// x = q * pi/2 + r with |r| about pi/4 at most (exact enough for any angle a game uses);
// returns r and the quadrant q mod 4.
double reduce(double x, int& quadrant) {
    const double q = std::floor(x * (2.0 / kPi) + 0.5);
    const double m = std::fmod(q, 4.0);
    quadrant = static_cast<int>(m < 0 ? m + 4.0 : m);
    return (x - q * kHalfPiHi) - q * kHalfPiLo;
}

// sin (shift 0) or cos (shift 1) of x.
double sinOf(double x, int shift) {
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    switch ((quadrant + shift) & 3) {
        case 0:
            return sinPoly(r);
        case 1:
            return cosPoly(r);
        case 2:
            return -sinPoly(r);
        default:
            return -cosPoly(r);
    }
}

// atan of t >= 0.
double atanOf(double t) {
    bool inverted = false;
    if (t > 1.0) {
        t = 1.0 / t;
        inverted = true;
    }
    // atan(t) = pi/6 + atan((t*sqrt3 - 1) / (sqrt3 + t)) brings t below tan(pi/12).
    double offset = 0.0;
    if (t > 0.2679491924311227) {
        t = (t * kSqrt3 - 1.0) / (kSqrt3 + t);
        offset = kPi / 6.0;
    }
    // Series t - t^3/3 + t^5/5 ... for |t| <= 0.268: 15 terms reach below 1e-17.
    const double t2 = t * t;
    double p = 0.0;
    for (int n = 29; n >= 1; n -= 2) p = p * -t2 + 1.0 / n;
    const double a = offset + t * p;
    return inverted ? kHalfPi - a : a;
}

double atan2Of(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a;
    if (ay == 0.0)
        a = 0.0;
    else if (ax == 0.0)
        a = kHalfPi;
    else if (std::isinf(ax) || std::isinf(ay))
        a = std::isinf(ax) ? (std::isinf(ay) ? kPi / 4.0 : 0.0) : kHalfPi;
    else
        a = ay <= ax ? atanOf(ay / ax) : kHalfPi - atanOf(ax / ay);
    if (std::signbit(x)) a = kPi - a;
    return std::signbit(y) ? -a : a;
}

}  // namespace

float sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sinOf(radians, 0));
}

float cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sinOf(radians, 1));
}

float asin(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(atan2Of(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float acos(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float atan2(float y, float x) { return static_cast<float>(atan2Of(y, x)); }

}  // namespace trig

Quat angleAxis(float radians, Vec3 axis) {
    const float half = radians * 0.5f;
    return Quat(trig::cos(half), axis * trig::sin(half));
}

Quat eulerToQuat(Vec3 d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 quatToEuler(Quat q) {
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. With M = Ry Rx Rz: M(1,2) = -sin x,
    // M(0,2) / M(2,2) = tan y and M(1,0) / M(1,1) = tan z.
    float x = trig::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    if (std::fabs(m[2][1]) < 0.9999f) {
        y = trig::atan2(m[2][0], m[2][2]);
        z = trig::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: x is +-90; fold z into y.
        y = trig::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
    }
    return deg;
}

}  // namespace zy
