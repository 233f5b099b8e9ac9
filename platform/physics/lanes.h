// Four float lanes for the physics' hot loops: WebAssembly SIMD where the build has it
// (-msimd128), SSE on x86-64, the same operations one lane at a time elsewhere. Only operations
// that IEEE arithmetic rounds the same way lane by lane (add, subtract, multiply, divide, compare,
// select, absolute value) are offered, and no fused multiply-add, so a loop written with them gives
// the same bits on every build, and the same bits as the scalar code it replaces when it keeps that
// code's order of operations. Internal to platform/physics.
#pragma once

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics/geometry.h"

namespace zy::phys {

#ifdef __wasm_simd128__

struct F4 {
    v128_t v;

    static F4 splat(float x) { return {wasm_f32x4_splat(x)}; }
    static F4 load(const float* p) { return {wasm_v128_load(p)}; }
    void store(float* p) const { wasm_v128_store(p, v); }
    friend F4 operator+(F4 a, F4 b) { return {wasm_f32x4_add(a.v, b.v)}; }
    friend F4 operator-(F4 a, F4 b) { return {wasm_f32x4_sub(a.v, b.v)}; }
    friend F4 operator*(F4 a, F4 b) { return {wasm_f32x4_mul(a.v, b.v)}; }
    friend F4 operator/(F4 a, F4 b) { return {wasm_f32x4_div(a.v, b.v)}; }
    // a > b ? x : y, lane by lane (false where either is not a number).
    static F4 ifGreater(F4 a, F4 b, F4 x, F4 y) { return {wasm_v128_bitselect(x.v, y.v, wasm_f32x4_gt(a.v, b.v))}; }
    static F4 make(float a, float b, float c, float d) { return {wasm_f32x4_make(a, b, c, d)}; }
    static F4 abs(F4 a) { return {wasm_f32x4_abs(a.v)}; }
    static F4 sqrt(F4 a) { return {wasm_f32x4_sqrt(a.v)}; }
};

#elif defined(__SSE2__)

struct F4 {
    __m128 v;

    static F4 splat(float x) { return {_mm_set1_ps(x)}; }
    static F4 load(const float* p) { return {_mm_loadu_ps(p)}; }
    void store(float* p) const { _mm_storeu_ps(p, v); }
    friend F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
    friend F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend F4 operator/(F4 a, F4 b) { return {_mm_div_ps(a.v, b.v)}; }
    static F4 ifGreater(F4 a, F4 b, F4 x, F4 y) {
        const __m128 m = _mm_cmpgt_ps(a.v, b.v);
        return {_mm_or_ps(_mm_and_ps(m, x.v), _mm_andnot_ps(m, y.v))};
    }
    static F4 make(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
    static F4 abs(F4 a) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
    static F4 sqrt(F4 a) { return {_mm_sqrt_ps(a.v)}; }
};

#else

struct F4 {
    float v[4];

    static F4 splat(float x) { return {{x, x, x, x}}; }
    static F4 load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
    void store(float* p) const {
        for (int i = 0; i < 4; ++i) p[i] = v[i];
    }
    friend F4 operator+(F4 a, F4 b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
    friend F4 operator-(F4 a, F4 b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
    friend F4 operator*(F4 a, F4 b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
    friend F4 operator/(F4 a, F4 b) { return {{a.v[0] / b.v[0], a.v[1] / b.v[1], a.v[2] / b.v[2], a.v[3] / b.v[3]}}; }
    static F4 ifGreater(F4 a, F4 b, F4 x, F4 y) {
        F4 r;
        for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] > b.v[i] ? x.v[i] : y.v[i];
        return r;
    }
    static F4 make(float a, float b, float c, float d) { return {{a, b, c, d}}; }
    static F4 abs(F4 a) { return {{std::fabs(a.v[0]), std::fabs(a.v[1]), std::fabs(a.v[2]), std::fabs(a.v[3])}}; }
    static F4 sqrt(F4 a) { return {{std::sqrt(a.v[0]), std::sqrt(a.v[1]), std::sqrt(a.v[2]), std::sqrt(a.v[3])}}; }
};

#endif

// std::max and std::min lane by lane (b where a is not a number, as they give).
inline F4 max(F4 a, F4 b) { return F4::ifGreater(b, a, b, a); }  // a < b ? b : a
inline F4 min(F4 a, F4 b) { return F4::ifGreater(a, b, b, a); }  // b < a ? b : a
inline F4 clamp(F4 x, F4 lo, F4 hi) { return min(max(x, lo), hi); }

// Three coordinates of four vectors, one vector a lane.
struct V4 {
    F4 x, y, z;

    static V4 splat(Vec3 a) { return {F4::splat(a.x), F4::splat(a.y), F4::splat(a.z)}; }
    friend V4 operator-(const V4& a, const V4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend V4 operator+(const V4& a, const V4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend V4 operator*(const V4& a, F4 s) { return {a.x * s, a.y * s, a.z * s}; }
    friend V4 operator*(const V4& a, const V4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// The products in glm's order, so each lane gives what glm gives for its vector.
inline V4 cross(const V4& a, const V4& b) {  // glm::cross(a, b)
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}
inline F4 dot(const V4& a, const V4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }  // glm::dot(a, b)
inline V4 mul(const glm::mat3& m, const V4& v) {                                       // m * v
    return {F4::splat(m[0][0]) * v.x + F4::splat(m[1][0]) * v.y + F4::splat(m[2][0]) * v.z,
            F4::splat(m[0][1]) * v.x + F4::splat(m[1][1]) * v.y + F4::splat(m[2][1]) * v.z,
            F4::splat(m[0][2]) * v.x + F4::splat(m[1][2]) * v.y + F4::splat(m[2][2]) * v.z};
}

}  // namespace zy::phys
