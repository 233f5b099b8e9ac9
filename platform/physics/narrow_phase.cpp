// Narrow phase: box against box by separating axes (3 + 3 face normals, 9 edge cross products).
// Face contacts clip the incident face against the reference face's sides (up to 8 points,
// reduced to 4); edge contacts give the one closest point of the two edges. The nine edge axes are
// tested four at a time (lanes.h), with the bits of one at a time.
#include "platform/physics/narrow_phase.h"

#include <algorithm>
#include <cfloat>

#include "platform/physics/lanes.h"

namespace zy::phys {

namespace {

constexpr float kParallel = 1e-5f;   // |edge x edge| below this: parallel edges, the axis is skipped
constexpr float kFaceTol = 0.001f;   // b's face must beat a's by this to become the reference
constexpr float kEdgeTol = 0.005f;   // an edge axis must beat the faces by this to be used
constexpr float kClipTol = 1e-3f;    // clipping tolerance at the reference face's sides
constexpr float kKeepTol = 0.005f;   // last step's feature is kept while within this of the best
constexpr float kMergeDist = 4e-3f;  // contact points closer than this are one point

// Feature codes: 1-3 faces of a, 4-6 faces of b, 7-15 edge pairs.
constexpr uint8_t faceFeature(bool ofB, int k) { return static_cast<uint8_t>(1 + (ofB ? 3 : 0) + k); }
constexpr uint8_t edgeFeature(int i, int j) { return static_cast<uint8_t>(7 + i * 3 + j); }

float projRadius(const Box& b, Vec3 L) {
    return b.h.x * std::fabs(glm::dot(b.ax[0], L)) + b.h.y * std::fabs(glm::dot(b.ax[1], L)) +
           b.h.z * std::fabs(glm::dot(b.ax[2], L));
}

// A vertex of the polygon being clipped, in the reference face's frame.
struct ClipVertex {
    float x, y, z;
    uint8_t id;    // feature key of the point
    uint8_t code;  // the segment starting here: incident edge 0..3, or clip plane 4..7
};

// Keeps the part of the polygon with f(v) <= 0 for plane p of the reference face's sides.
int clip(const ClipVertex* in, int n, ClipVertex* out, int p, float hu, float hv) {
    auto f = [&](const ClipVertex& v) {
        switch (p) {
            case 0:
                return v.x - hu;
            case 1:
                return -hu - v.x;
            case 2:
                return v.y - hv;
            default:
                return -hv - v.y;
        }
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& P = in[i];
        const ClipVertex& Q = in[(i + 1) % n];
        // A vertex a hair outside still counts as inside: faces of equal size then keep their
        // vertex keys from step to step instead of flickering between vertex and clip point.
        const float fp = f(P) - kClipTol, fq = f(Q) - kClipTol;
        if (fp <= 0.0f) out[m++] = P;
        if ((fp <= 0.0f) != (fq <= 0.0f)) {
            const float t = fp / (fp - fq);
            ClipVertex I;
            I.x = P.x + t * (Q.x - P.x);
            I.y = P.y + t * (Q.y - P.y);
            I.z = P.z + t * (Q.z - P.z);
            I.id = static_cast<uint8_t>(16 + P.code * 4 + p);
            I.code = fp <= 0.0f ? static_cast<uint8_t>(4 + p) : P.code;
            out[m++] = I;
        }
    }
    return m;
}

// Keeps the four points of a larger set that best hold the contact: the deepest, the one
// farthest from it, then the two that span the largest area on either side.
int reduce(ManifoldPoint* pts, int n, Vec3 normal) {
    if (n <= 4) return n;
    ManifoldPoint keep[4];
    bool used[10] = {false};
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (pts[i].sep < pts[i0].sep) i0 = i;
    used[i0] = true;
    int i1 = -1;
    float best = -1.0f;
    for (int i = 0; i < n; ++i) {
        if (used[i]) continue;
        const Vec3 d = pts[i].p - pts[i0].p;
        const float d2 = glm::dot(d, d);
        if (d2 > best) best = d2, i1 = i;
    }
    used[i1] = true;
    const Vec3 a = pts[i0].p, b = pts[i1].p;
    int i2 = -1, i3 = -1;
    float most = 0.0f, least = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (used[i]) continue;
        const float area = glm::dot(glm::cross(b - a, pts[i].p - a), normal);
        if (i2 < 0 || area > most) most = area, i2 = i;
    }
    used[i2] = true;
    for (int i = 0; i < n; ++i) {
        if (used[i]) continue;
        const float area = glm::dot(glm::cross(b - a, pts[i].p - a), normal);
        // The fourth point lies on the other side of a-b from the third, or failing that is
        // the one farthest from the line.
        const float score = most >= 0.0f ? -area : area;
        if (i3 < 0 || score > least) least = score, i3 = i;
    }
    keep[0] = pts[i0];
    keep[1] = pts[i1];
    keep[2] = pts[i2];
    keep[3] = pts[i3];
    for (int i = 0; i < 4; ++i) pts[i] = keep[i];
    return 4;
}

int faceContact(const Box& a, const Box& b, bool refB, int k, float margin, Manifold& out) {
    const Box& R = refB ? b : a;
    const Box& I = refB ? a : b;
    const Vec3 toI = I.c - R.c;
    const float sgn = glm::dot(toI, R.ax[k]) >= 0.0f ? 1.0f : -1.0f;
    const Vec3 nR = R.ax[k] * sgn;  // reference normal, from R towards I

    // Incident face: the face of I whose normal is most opposed to nR.
    int j = 0;
    float best = -1.0f;
    for (int jj = 0; jj < 3; ++jj) {
        const float d = std::fabs(glm::dot(nR, I.ax[jj]));
        if (d > best) best = d, j = jj;
    }
    const float sj = glm::dot(nR, I.ax[j]) > 0.0f ? -1.0f : 1.0f;
    const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    const Vec3 fc = I.c + I.ax[j] * (sj * I.h[j]);
    const Vec3 e1 = I.ax[j1] * I.h[j1], e2 = I.ax[j2] * I.h[j2];
    const Vec3 verts[4] = {fc + e1 + e2, fc - e1 + e2, fc - e1 - e2, fc + e1 - e2};

    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    const Vec3 u = R.ax[k1], v = R.ax[k2];
    const float hu = R.h[k1], hv = R.h[k2], hw = R.h[k];

    ClipVertex bufA[10], bufB[10];
    for (int i = 0; i < 4; ++i) {
        const Vec3 d = verts[i] - R.c;
        bufA[i] = {glm::dot(d, u), glm::dot(d, v), glm::dot(d, nR), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    }
    int n = 4;
    n = clip(bufA, n, bufB, 0, hu, hv);
    n = clip(bufB, n, bufA, 1, hu, hv);
    n = clip(bufA, n, bufB, 2, hu, hv);
    n = clip(bufB, n, bufA, 3, hu, hv);

    const uint32_t faceKey = (refB ? 64u : 0u) | static_cast<uint32_t>(k) << 4 | (sgn > 0 ? 8u : 0u) |
                             static_cast<uint32_t>(j) << 1 | (sj > 0 ? 1u : 0u);
    ManifoldPoint pts[10];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const float sep = bufA[i].z - hw;
        if (sep > margin) continue;
        pts[m].p = R.c + u * bufA[i].x + v * bufA[i].y + nR * (hw + 0.5f * sep);
        pts[m].sep = sep;
        pts[m].id = faceKey << 8 | bufA[i].id;
        ++m;
    }
    // Edge- and corner-to-face clips are degenerate: their points come in near-equal groups.
    // One point per spot is enough (the deeper one).
    int kept = 0;
    for (int i = 0; i < m; ++i) {
        int dup = -1;
        for (int j = 0; j < kept && dup < 0; ++j) {
            const Vec3 d = pts[j].p - pts[i].p;
            if (glm::dot(d, d) < kMergeDist * kMergeDist) dup = j;
        }
        if (dup < 0)
            pts[kept++] = pts[i];
        else if (pts[i].sep < pts[dup].sep)
            pts[dup] = pts[i];
    }
    m = kept;
    const Vec3 n_ab = refB ? -nR : nR;
    m = reduce(pts, m, n_ab);
    out.n = n_ab;
    out.count = m;
    for (int i = 0; i < m; ++i) out.pts[i] = pts[i];
    return m;
}

int edgeContact(const Box& a, const Box& b, int ei, int ej, Vec3 L, float sep, Manifold& out) {
    Vec3 pa = a.c, pb = b.c;
    for (int k = 0; k < 3; ++k) {
        if (k != ei) pa += a.ax[k] * (glm::dot(a.ax[k], L) >= 0.0f ? a.h[k] : -a.h[k]);
        if (k != ej) pb += b.ax[k] * (glm::dot(b.ax[k], L) >= 0.0f ? -b.h[k] : b.h[k]);
    }
    const Vec3 da = a.ax[ei], db = b.ax[ej];
    const Vec3 r = pa - pb;
    const float bd = glm::dot(da, db), c = glm::dot(da, r), f = glm::dot(db, r);
    const float denom = std::max(1.0f - bd * bd, 1e-12f);
    float s = glm::clamp((bd * f - c) / denom, -a.h[ei], a.h[ei]);
    const float t = glm::clamp(f + bd * s, -b.h[ej], b.h[ej]);
    s = glm::clamp(bd * t - c, -a.h[ei], a.h[ei]);
    const Vec3 qa = pa + da * s, qb = pb + db * t;
    out.n = L;
    out.count = 1;
    out.pts[0].p = 0.5f * (qa + qb);
    out.pts[0].sep = sep;
    out.pts[0].id = 1u << 16 | static_cast<uint32_t>(ei * 3 + ej);
    return 1;
}

// The nine edge axes a.ax[i] x b.ax[j] (k = 3i + j) normalised, the centres' distance along each
// and the separation there, four axes at a time: what the axis-by-axis code gives, bit for bit
// (the same operations in the same order; an axis of length under kParallel is not used).
struct EdgeAxes {
    alignas(16) float x[12], y[12], z[12], len[12], d[12], sep[12];
};

void edgeAxes(const Box& a, const Box& b, Vec3 T, EdgeAxes& out) {
    const V4 t = V4::splat(T);
    const V4 ax[3] = {V4::splat(a.ax[0]), V4::splat(a.ax[1]), V4::splat(a.ax[2])};
    const V4 bx[3] = {V4::splat(b.ax[0]), V4::splat(b.ax[1]), V4::splat(b.ax[2])};
    for (int g = 0; g < 3; ++g) {
        // Axes 4g .. 4g + 3 (the lanes past the ninth repeat it and are not read).
        int i[4], j[4];
        for (int l = 0; l < 4; ++l) {
            const int k = std::min(4 * g + l, 8);
            i[l] = k / 3;
            j[l] = k % 3;
        }
        auto lanes = [](const Box& box, const int* s) {
            return V4{F4::make(box.ax[s[0]].x, box.ax[s[1]].x, box.ax[s[2]].x, box.ax[s[3]].x),
                      F4::make(box.ax[s[0]].y, box.ax[s[1]].y, box.ax[s[2]].y, box.ax[s[3]].y),
                      F4::make(box.ax[s[0]].z, box.ax[s[1]].z, box.ax[s[2]].z, box.ax[s[3]].z)};
        };
        V4 L = cross(lanes(a, i), lanes(b, j));
        const F4 len = F4::sqrt(dot(L, L));  // glm::length
        L = {L.x / len, L.y / len, L.z / len};
        const F4 d = dot(t, L);
        auto radius = [&](const Box& box, const V4* axes) {  // projRadius(box, L)
            return F4::splat(box.h.x) * F4::abs(dot(axes[0], L)) + F4::splat(box.h.y) * F4::abs(dot(axes[1], L)) +
                   F4::splat(box.h.z) * F4::abs(dot(axes[2], L));
        };
        const F4 sep = F4::abs(d) - radius(a, ax) - radius(b, bx);
        L.x.store(out.x + 4 * g);
        L.y.store(out.y + 4 * g);
        L.z.store(out.z + 4 * g);
        len.store(out.len + 4 * g);
        d.store(out.d + 4 * g);
        sep.store(out.sep + 4 * g);
    }
}

}  // namespace

int collideBoxes(const Box& a, const Box& b, float margin, Manifold& out, uint8_t previous) {
    out.count = 0;
    out.feature = 0;
    const Vec3 T = b.c - a.c;
    float AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) AR[i][j] = std::fabs(glm::dot(a.ax[i], b.ax[j])) + 1e-6f;

    float sepFace[6];
    float sepA = -FLT_MAX;
    int ia = 0;
    for (int i = 0; i < 3; ++i) {
        const float rb = b.h.x * AR[i][0] + b.h.y * AR[i][1] + b.h.z * AR[i][2];
        const float s = std::fabs(glm::dot(T, a.ax[i])) - a.h[i] - rb;
        if (s > margin) return 0;
        sepFace[i] = s;
        if (s > sepA) sepA = s, ia = i;
    }
    float sepB = -FLT_MAX;
    int ib = 0;
    for (int j = 0; j < 3; ++j) {
        const float ra = a.h.x * AR[0][j] + a.h.y * AR[1][j] + a.h.z * AR[2][j];
        const float s = std::fabs(glm::dot(T, b.ax[j])) - b.h[j] - ra;
        if (s > margin) return 0;
        sepFace[3 + j] = s;
        if (s > sepB) sepB = s, ib = j;
    }
    EdgeAxes E;
    edgeAxes(a, b, T, E);
    float sepE = -FLT_MAX;
    int ei = -1, ej = -1;
    Vec3 eL(0.0f);
    float sepPrevEdge = -FLT_MAX;
    Vec3 prevL(0.0f);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int k = i * 3 + j;
            if (E.len[k] < kParallel) continue;
            const Vec3 L(E.x[k], E.y[k], E.z[k]);
            const float d = E.d[k];
            const float s = E.sep[k];
            if (s > margin) return 0;
            if (s > sepE) sepE = s, ei = i, ej = j, eL = d < 0.0f ? -L : L;
            if (previous == edgeFeature(i, j)) sepPrevEdge = s, prevL = d < 0.0f ? -L : L;
        }
    }
    bool refB = sepB > sepA + kFaceTol;
    float faceSep = refB ? sepB : sepA;
    const float best = std::max(faceSep, sepE);
    // Keep last step's feature while it is still about as good.
    if (previous >= 1 && previous <= 6 && sepFace[previous - 1] >= best - kKeepTol) {
        const bool ofB = previous >= 4;
        out.feature = previous;
        return faceContact(a, b, ofB, (previous - 1) % 3, margin, out);
    }
    if (previous >= 7 && sepPrevEdge >= best - kKeepTol) {
        out.feature = previous;
        return edgeContact(a, b, (previous - 7) / 3, (previous - 7) % 3, prevL, sepPrevEdge, out);
    }
    if (ei >= 0 && sepE > faceSep + kEdgeTol) {
        out.feature = edgeFeature(ei, ej);
        return edgeContact(a, b, ei, ej, eL, sepE, out);
    }
    out.feature = faceFeature(refB, refB ? ib : ia);
    return faceContact(a, b, refB, refB ? ib : ia, margin, out);
}

namespace {

// Visits the 15 separating axes with the two boxes' projected radii; stops when fn says false.
template <class F>
bool allAxes(const Box& a, const Box& b, F&& fn) {
    float AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) AR[i][j] = std::fabs(glm::dot(a.ax[i], b.ax[j]));
    for (int i = 0; i < 3; ++i)
        if (!fn(a.ax[i], a.h[i] + b.h.x * AR[i][0] + b.h.y * AR[i][1] + b.h.z * AR[i][2])) return false;
    for (int j = 0; j < 3; ++j)
        if (!fn(b.ax[j], b.h[j] + a.h.x * AR[0][j] + a.h.y * AR[1][j] + a.h.z * AR[2][j])) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vec3 L = glm::cross(a.ax[i], b.ax[j]);
            const float len = glm::length(L);
            if (len < kParallel) continue;
            L /= len;
            if (!fn(L, projRadius(a, L) + projRadius(b, L))) return false;
        }
    }
    return true;
}

}  // namespace

bool boxesOverlap(const Box& a, const Box& b) {
    const Vec3 T = b.c - a.c;
    return allAxes(a, b, [&](Vec3 L, float r) { return std::fabs(glm::dot(T, L)) < r; });
}

bool boxesOverlapSwept(const Box& a, const Box& b, Vec3 d) {
    const Vec3 T = b.c - a.c;
    float t0 = 0.0f, t1 = 1.0f;
    // Along each axis the centre distance runs linearly from D0 (start of the step) to D1 (now);
    // the boxes overlap on that axis while |D| < r. The step overlaps where all axes do.
    return allAxes(a, b, [&](Vec3 L, float r) {
        const float D1 = glm::dot(T, L), e = glm::dot(d, L);
        const float D0 = D1 - e;
        if (std::fabs(e) < 1e-12f) return std::fabs(D0) < r;
        float ta = (-r - D0) / e, tb = (r - D0) / e;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 < t1;
    });
}

}  // namespace zy::phys
