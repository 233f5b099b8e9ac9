// Scene view: one walk over the active part of the scene tree, carrying each object's world
// matrix down to its children.
#include "platform/render/scene_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene.h"

namespace zy {

namespace {

// Turns a scene and an aspect ratio into one frame's sorted draw lists. gatherScene clears the
// output, has viewFor build the camera matrices and picks a light, then sends a Walker from each
// root. The Walker multiplies localMatrix down the tree and appends meshes, sprites and particles,
// testing them against the Frustum cut from the view-projection matrix, so the view must be
// complete before the walk. Sorting comes last because it needs the depths written during the
// walk. ScenePictures gives sprites their picture numbers and remembers them by address.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // Rows of the matrix (glm is column major: m[col][row]).
        auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        // A point is in view when its clip coordinates satisfy -w <= x, y, z <= w, and each
        // coordinate is a matrix row times the point. So x >= -w reads (r3 + r0) · point >= 0, a
        // plane whose normal points inwards.
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Dividing by the normal's length turns the plane equation into a distance in world units,
        // which outside() compares with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool outside(const Vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
        return false;
    }
};

// A small integer hash: particle k of a burst gets the same path every frame.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / 16777215.0f; }

struct Walker {
    const ViewSetup& view;
    const Frustum frustum;
    double time;
    SceneDraw& out;
    Vec3 spriteRight;
    ScenePictures* pictures;

    void visit(const SceneObject& o, const glm::mat4& parent) {
        // Stops the walk for the children too, so activeSelf() is enough here: the ancestors were
        // tested on the way down.
        if (!o.activeSelf() || o.destroyed()) return;
        const glm::mat4 world = parent * localMatrix(o);
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get()))
                mesh(*m, world);
            else if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
                sprite(*s, world);
            else if (const auto* p = dynamic_cast<const ParticleSystem*>(c.get()))
                particles(*p, world);
        }
        for (const SceneObject* child : o.children()) visit(*child, world);
    }

    void mesh(const MeshRenderer& m, const glm::mat4& world) {
        for (const MeshPart& part : m.parts) {
            const glm::mat4 model = world * glm::translate(glm::mat4(1.0f), part.position) *
                                    glm::mat4_cast(part.rotation) * glm::scale(glm::mat4(1.0f), part.scale);
            const glm::mat3 m3(model);
            const Vec3 centre(model[3]);
            const float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
            if (frustum.outside(centre, primitiveRadius(part.shape) * scale)) {
                ++out.culled;
                continue;
            }
            if (part.color.a <= 0.0f) continue;
            // The sign tells a mirrored part from a plain one, and a value near 0 has to be
            // stopped before the inverse below.
            const float det = glm::determinant(m3);
            if (std::abs(det) < 1e-12f) continue;  // flattened to nothing
            // Two lists per shape, mirrored parts in the odd one, because mirroring reverses the
            // winding of triangles: shape index 3 uses list 6, or 7 when det < 0. planShadows gets
            // the shape back as k / 2.
            const size_t index = static_cast<size_t>(shapeIndex(part.shape)) * 2 + (det < 0 ? 1 : 0);
            const float depth = glm::dot(centre - view.eye, view.forward);
            // proj[1][1] is 1 / tan(fov / 2), so this is the radius as a share of half the screen
            // height: radius 1 at depth 10 in a 90 degree view gives 0.1. The floor keeps a centre
            // level with or behind the eye from giving a division by 0 or a negative size.
            const float size = primitiveRadius(part.shape) * scale * view.proj[1][1] / std::max(depth, 1e-3f);
            MeshInstance inst{model, glm::transpose(glm::inverse(m3)), part.color, depth, size};
            (part.color.a < 0.999f ? out.blended : out.opaque)[index].push_back(inst);
        }
    }

    void sprite(const SpriteRenderer& s, const glm::mat4& world) {
        const Vec3 centre(world[3]);
        const float sx = glm::length(glm::vec3(world[0])), sy = glm::length(glm::vec3(world[1]));
        const float hw = s.size.x * 0.5f * sx, hh = s.size.y * 0.5f * sy;
        if (s.color.a <= 0.0f || hw <= 0 || hh <= 0) return;
        // Half the diagonal reaches the corners however the sprite is turned. Returning here also
        // skips the picture lookup for sprites out of view.
        if (frustum.outside(centre, std::sqrt(hw * hw + hh * hh))) return;
        // Upright: turned about the world's y to face the camera, so signs and figures stand.
        const PictureId picture = pictures ? pictures->of(s.sprite.get()) : 0;
        out.sprites.push_back(BillboardInstance{centre, spriteRight * hw, Vec3(0, hh, 0), s.color, picture,
                                                glm::dot(centre - view.eye, view.forward)});
    }

    void particles(const ParticleSystem& p, const glm::mat4& world) {
        if (p.playCount() == 0 || p.count <= 0 || !(p.duration > 0)) return;
        const double age = time - p.startTime();
        if (age < 0 || age >= p.duration) return;
        const float t = static_cast<float>(age);
        const float along = t / p.duration;
        // The burst moves with its object: it happens where the object is now.
        const Vec3 origin(world[3]);
        const Color colour = glm::mix(p.color, p.endColor, along);
        if (colour.a <= 0.0f) return;
        const float size = p.size * (0.5f + along);
        const int n = std::min(p.count, 4096);
        for (int i = 0; i < n; ++i) {
            // No particle is stored: its numbers are hashed again each frame from the seed and its
            // index, so its path depends on age alone. Each hash feeds the next, giving direction,
            // speed and size values of their own.
            const uint32_t h0 = hash(p.seed() * 31u + static_cast<uint32_t>(i) * 3u);
            const uint32_t h1 = hash(h0 ^ 0x68bc21ebU), h2 = hash(h1 ^ 0x02e5be93U);
            // A direction on the upper half of the sphere (bursts spray up from where they happen).
            const float z = unit(h0);
            const float a = unit(h1) * 6.2831853f;
            // z becomes the height of a unit vector and rr the radius of the circle at that height
            // (0.6 gives 0.8). Even heights spread the directions evenly over the half sphere.
            const float rr = std::sqrt(std::max(0.0f, 1.0f - z * z));
            const Vec3 dir(rr * std::cos(a), z, rr * std::sin(a));
            const float speed = p.speed * (0.45f + 0.55f * unit(h2));
            const Vec3 pos = origin + dir * speed * t + Vec3(0, -0.5f * p.gravity * t * t, 0);
            const float s = size * (0.7f + 0.6f * unit(hash(h2)));
            if (frustum.outside(pos, s)) continue;
            // Fire at first, smoke by the end of the burst.
            const float glow = std::clamp(1.0f - along * 1.6f, 0.0f, 1.0f);
            out.particles.push_back(BillboardInstance{pos, view.right * (s * 0.5f), view.up * (s * 0.5f), colour, 0,
                                                      glm::dot(pos - view.eye, view.forward), glow});
        }
    }
};

}  // namespace

// The map by address saves dumping the recipe on every call. On a miss the recipe's text is the
// book's key, so the number depends on the content and not on the object.
PictureId ScenePictures::of(const Sprite* sprite) {
    if (!sprite) return 0;
    if (auto it = bySprite_.find(sprite); it != bySprite_.end()) return it->second;
    const PictureId id = book_.add(sprite->recipe().dump(), sprite->recipe(), sprite->name());
    bySprite_.emplace(sprite, id);
    return id;
}

glm::mat4 localMatrix(const SceneObject& o) {
    return glm::translate(glm::mat4(1.0f), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
           glm::scale(glm::mat4(1.0f), o.localScale());
}

ViewSetup viewFor(const Scene& scene, float aspect) {
    ViewSetup v;
    const Camera* cam = nullptr;
    for (Camera* c : const_cast<Scene&>(scene).registry<Camera>())
        if (c->live()) {
            cam = c;
            break;
        }
    Quat rot = eulerToQuat(Vec3(15.0f, -90.0f, 0.0f));
    float fov = 60.0f, nearPlane = 0.5f, farPlane = 2000.0f;
    // How far the tall framing applies: 0 on a square or wider screen, 1 at 9:19.5 and narrower.
    constexpr float kPhoneAspect = 9.0f / 19.5f;
    const float tall = aspect > 0.0f && aspect < 1.0f ? std::min(1.0f, (1.0f - aspect) / (1.0f - kPhoneAspect)) : 0.0f;
    float tallShift = 0.0f, tallFov = 0.0f;
    if (cam) {
        v.fromCamera = true;
        v.eye = cam->object().position();
        rot = cam->object().rotation();
        fov = cam->fieldOfView;
        nearPlane = cam->nearPlane;
        farPlane = cam->farPlane;
        v.sky = cam->sky;
        v.fogStart = cam->fogStart;
        v.fogEnd = cam->fogEnd;
        v.fogBase = cam->fogBase;
        v.fogHeight = cam->fogHeight;
        tallShift = cam->tallShift * tall;
        tallFov = cam->tallFov;
        if (tall > 0.0f) {
            v.eye.y += cam->tallLift * tall;
            // Multiplied on the right, so the pitch turns about the camera's own x axis, not the
            // world's.
            rot = rot * glm::angleAxis(glm::radians(cam->tallPitch * tall), Vec3(1, 0, 0));
        }
    } else {
        v.eye = Vec3(0, 30, 0);
    }
    fov = std::clamp(fov, 1.0f, 179.0f);
    // On a screen narrower than 16:9 (portrait above all) the view keeps the width it has at
    // 16:9, so the road stays in sight across; it grows taller instead, up to 135 degrees (a
    // phone held upright, 9:19.5, needs 131).
    constexpr float kWideAspect = 16.0f / 9.0f;
    if (aspect > 0.0f && aspect < kWideAspect) {
        // The width seen goes with tan(fov / 2) × aspect, so keeping its 16:9 value scales the
        // tangent by kWideAspect / aspect: 60 degrees at aspect 1 becomes 2 × atan(0.577 × 1.778),
        // about 91.5 degrees.
        const float widened = 2.0f * std::atan(std::tan(glm::radians(fov) * 0.5f) * kWideAspect / aspect);
        fov = std::max(fov, std::min(glm::degrees(widened), 135.0f));
    }
    // Blends from the widened angle, so it must come after the widening. At tall = 1 the result is
    // the clamped tallFov, whatever the 135 degree cap gave.
    if (tallFov > 0.0f && tall > 0.0f) fov = glm::mix(fov, std::clamp(tallFov, 1.0f, 179.0f), tall);
    nearPlane = std::max(nearPlane, 1e-3f);
    farPlane = std::max(farPlane, nearPlane * 1.01f);
    v.forward = glm::normalize(rot * Vec3(0, 0, 1));
    v.right = glm::normalize(rot * Vec3(1, 0, 0));
    v.up = glm::normalize(rot * Vec3(0, 1, 0));
    // Camera space with x right, y up, z forward; mirrored to GL's z towards the viewer.
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), v.eye) * glm::mat4_cast(rot);
    // glm::perspective looks down negative z, hence the flip, applied after the inverse to points
    // already in camera space.
    v.view = glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
    v.proj = glm::perspective(glm::radians(fov), std::max(aspect, 1e-3f), nearPlane, farPlane);
    // The lens shift of a tall screen: y' = y + shift × w in clip space.
    if (tallShift != 0.0f) {
        glm::mat4 shift(1.0f);
        // Column 3, row 1 adds a share of w to y. After the divide by w this is a constant move:
        // 0.2 is a tenth of the screen's height, as y spans -1 to 1.
        shift[3][1] = tallShift;
        v.proj = shift * v.proj;
    }
    // Has to follow the lens shift: the frustum is cut from this matrix and would otherwise cull
    // parts that the shifted picture shows.
    v.viewProj = v.proj * v.view;
    return v;
}

void gatherScene(const Scene& scene, double time, float aspect, SceneDraw& out, ScenePictures* pictures) {
    out.clear();
    out.view = viewFor(scene, aspect);
    out.light = LightSetup{};
    for (const SceneObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (const Light* l = o->get<Light>(); l && l->live()) {
            out.light.direction = glm::normalize(o->rotation() * Vec3(0, 0, 1));
            out.light.color = glm::vec3(l->color) * l->intensity;
            out.light.ambient = glm::vec3(l->ambient);
            break;
        }
    }
    Vec3 right(out.view.right.x, 0, out.view.right.z);
    // A camera rolled until its right points straight up or down leaves nothing to normalise, so
    // the unflattened right is used then.
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : out.view.right;
    Walker w{out.view, Frustum(out.view.viewProj), time, out, right, pictures};
    for (const SceneObject* r : scene.roots()) w.visit(*r, glm::mat4(1.0f));
    auto backToFront = [](const BillboardInstance& a, const BillboardInstance& b) { return a.depth > b.depth; };
    std::stable_sort(out.sprites.begin(), out.sprites.end(), backToFront);
    std::stable_sort(out.particles.begin(), out.particles.end(), backToFront);
    // Opaque front to back (early depth rejection), see-through back to front.
    for (size_t k = 0; k < out.opaque.size(); ++k) {
        auto& v = out.opaque[k];
        std::sort(v.begin(), v.end(), [](const MeshInstance& a, const MeshInstance& b) { return a.depth < b.depth; });
        // Large parts move to the front, and the stable partition keeps both groups front to back.
        // opaqueFine[k] is where the small ones begin: large, small, large becomes large, large,
        // small with 2.
        const auto small =
            std::stable_partition(v.begin(), v.end(), [](const MeshInstance& i) { return i.size >= kFineSize; });
        out.opaqueFine[k] = static_cast<size_t>(small - v.begin());
    }
    for (auto& v : out.blended)
        std::stable_sort(v.begin(), v.end(),
                         [](const MeshInstance& a, const MeshInstance& b) { return a.depth > b.depth; });
}

}  // namespace zy
