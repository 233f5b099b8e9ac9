// The renderer's shaders: GLSL ES 3.00 bodies (gl::program puts the version line and the
// precision first), the same for GL ES 3.0 and WebGL2. Every colour a fragment shader writes is
// premultiplied by its alpha.
#pragma once

namespace zy::gl {

// Lighting is worked out per vertex: with a directional light it is exact for the flat faces
// that make up most of the scene and close enough on the round ones, and it leaves the fragment
// shader only the fog, which is what the software renderer can afford at 60 frames a second.
inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iN0;
layout(location = 6) in vec3 iN1;
layout(location = 7) in vec3 iN2;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uFlip;  // -1 when the faces drawn are the back faces of a two-sided part
uniform mat4 uShadowMatrix;  // world to shadow-map coordinates (0..1)
out vec3 vWorld;
out vec4 vColor;   // lit by the sky alone
out vec3 vDirect;  // what the light adds where it is not shadowed
out vec3 vShadow;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = normalize(vec3(dot(iN0, aNormal), dot(iN1, aNormal), dot(iN2, aNormal))) * uFlip;
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(l + v);
    float s = max(dot(n, h), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;  // s^32
    float specular = ndl > 0.0 ? s * 0.3 : 0.0;
    // Sky light from above, a darker bounce from below, a faint rim of sky at grazing angles.
    vec3 ambient = uAmbient * mix(0.55, 1.1, 0.5 + 0.5 * n.y);
    float r = 1.0 - max(dot(n, v), 0.0);
    vColor = vec4(iColor.rgb * ambient + uSky * (r * r * r * 0.12), iColor.a);
    vDirect = iColor.rgb * uLightColor * max(ndl, 0.0) + uLightColor * specular;
    // Moved a little along the normal so a lit face does not shadow itself.
    vShadow = (uShadowMatrix * vec4(vWorld + n * 0.25, 1.0)).xyz;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

inline constexpr const char* kFog = R"(
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec4 uFog;  // start, end; the height it thins out from and over (w 0: no thinning)
vec3 fogged(vec3 c, vec3 world, float alpha) {
    float d = length(world - uEye);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    f = f * f * (3.0 - 2.0 * f);
    if (uFog.w > 0.0) f *= clamp(1.0 - (world.y - uFog.z) / uFog.w, 0.0, 1.0);
    return mix(c, uSky * alpha, f);
}
)";

inline constexpr const char* kMeshFs = R"(
in vec3 vWorld;
in vec4 vColor;
in vec3 vDirect;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadows;  // 0: no shadow map this frame
out vec4 oColor;
void main() {
    float lit = 1.0;
    // Only where the light reaches, inside the shadow map's box.
    if (uShadows > 0.5 && dot(vDirect, vDirect) > 1e-5) {
        vec3 inside = step(vec3(0.0), vShadow) * step(vShadow, vec3(1.0));
        if (inside.x * inside.y * inside.z > 0.5) lit = texture(uShadowMap, vShadow);
    }
    vec3 c = vColor.rgb + vDirect * lit;
    oColor = vec4(fogged(c, vWorld, 1.0) * vColor.a, vColor.a);
}
)";

// The shadow map holds depths seen from the light; only positions matter.
inline constexpr const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uLightViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

inline constexpr const char* kShadowFs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// The sky is a coarse grid over the screen at the far plane, drawn after the opaque meshes so
// only the pixels they leave are shaded; its colour is worked out per vertex (a gradient needs
// no more), which keeps the per-pixel cost of the software renderer down.
constexpr int kSkyColumns = 24, kSkyRows = 16;
inline constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uGrid;
out vec3 vColor;
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID - quad * 6;
    // Two triangles per cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int col = quad - (quad / int(uGrid.x)) * int(uGrid.x);
    int row = quad / int(uGrid.x);
    vec2 ndc = vec2(float(col + cx) / uGrid.x, float(row + cy) / uGrid.y) * 2.0 - 1.0;
    vec4 p = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uEye);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 zenith = uSky * vec3(0.52, 0.66, 0.98);
    vec3 c = mix(uSky, zenith, pow(up, 0.55));
    c = mix(c, uSky * 0.92, clamp(-dir.y * 3.0, 0.0, 1.0));
    float sun = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (pow(sun, 24.0) * 0.22 + pow(sun, 4.0) * 0.06);
    vColor = c;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFs = R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

inline constexpr const char* kBillboardVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vGlow;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    vGlow = aGlow;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kBillboardFs = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vGlow;
uniform sampler2D uTex;
uniform int uMode;  // 0: sprite texture, 1: soft disc
out vec4 oColor;
void main() {
    vec4 c;
    if (uMode == 0) {
        c = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
    } else {
        // A soft disc with a hot middle. A glowing particle (fire, early in its burst) adds its
        // light to what is behind it: premultiplied, that is an alpha lowered towards 0.
        float r = length(vUv * 2.0 - 1.0);
        float a = (1.0 - smoothstep(0.2, 1.0, r)) * vColor.a;
        vec3 rgb = vColor.rgb * (1.0 + vGlow * 0.8 * (1.0 - r));
        c = vec4(rgb * a, a * (1.0 - 0.7 * vGlow));
    }
    if (c.a < 0.004 && dot(c.rgb, c.rgb) < 0.0001) discard;
    oColor = vec4(fogged(c.rgb, vWorld, c.a), c.a);
}
)";

inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program a mode (MODE is defined before the body): a software renderer runs both sides of
// a branch, so a shader that could sample either texture samples both.
inline constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);
#if MODE == 1
    // The font: glyphs in red, their outline in green.
    vec2 t = texture(uTex, vUv).rg;
    vec4 glyph = c * t.r;
    vec4 edge = vec4(vOutline.rgb * vOutline.a, vOutline.a) * t.g;
    c = glyph + edge * (1.0 - glyph.a);
#elif MODE == 2
    // A sprite from the atlas (premultiplied).
    c *= texture(uTex, vUv);
#endif
    oColor = c;
}
)";

// The 3D pass drawn smaller than the screen, stretched over it: one triangle that covers the
// screen, the picture filtered linearly.
inline constexpr const char* kUpscaleVs = R"(
out vec2 vUv;
void main() {
    // (0,0) (2,0) (0,2): the screen is the lower-left quarter of it.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv); }
)";

}  // namespace zy::gl
