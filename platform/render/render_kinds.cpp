// The rendering components in scene files and probes. A mesh is a list of "parts", or one part
// whose keys sit on the component itself; sprite recipes are checked by the rasteriser that will
// draw them.
#include "platform/render/render_kinds.h"

#include "platform/render/components.h"
#include "platform/render/sprite_raster.h"  // checkSpriteRecipe

namespace zy {

namespace {

// Without a "shape" key the caller's shape comes back, so a part keeps its default. Names match
// exactly, so "Box" is refused like any unknown word. No return follows the fail call, so this
// relies on it not coming back.
Shape readShape(ComponentFields& f, Shape current) {
    if (!f.has("shape")) return current;
    const std::string s = f.text("shape", "");
    if (s == "box") return Shape::Box;
    if (s == "cylinder") return Shape::Cylinder;
    if (s == "cone") return Shape::Cone;
    if (s == "sphere") return Shape::Sphere;
    if (s == "capsule") return Shape::Capsule;
    if (s == "plane") return Shape::Plane;
    f.fail("shape", "unknown shape '" + s + "' (box, cylinder, cone, sphere, capsule, plane)");
}

// Every key falls back to the value a fresh MeshPart already holds, so the defaults live in that
// type and not here. The same reader serves an entry of the list and the component itself.
MeshPart readPart(ComponentFields& f) {
    MeshPart p;
    p.shape = readShape(f, p.shape);
    p.position = f.vec3("position", p.position);
    p.rotation = f.euler("rotation", p.rotation);
    p.scale = f.vec3("scale", p.scale);
    p.color = f.color("color", p.color);
    return p;
}

}  // namespace

void registerRenderKinds(ComponentKinds& kinds) {
    // The three callbacks read, copy and describe the parts. Reading appends while copying
    // replaces the whole list, so reading twice into one component would pile up parts.
    kinds.add<MeshRenderer>("mesh").custom(
        "parts", "list of {shape, position, rotation, scale, color}",
        [](MeshRenderer& m, ComponentFields& f) {
            // When "parts" is present, shape keys on the component itself are not read here. With
            // neither, the component still gets one part made of defaults.
            if (f.has("parts"))
                f.list("parts", "a mesh part", [&m](ComponentFields& part) { m.parts.push_back(readPart(part)); });
            else
                m.parts.push_back(readPart(f));
        },
        [](MeshRenderer& d, const MeshRenderer& s) { d.parts = s.parts; },
        [](const MeshRenderer& m) { return std::to_string(m.parts.size()); });
    kinds.add<SpriteRenderer>("sprite")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size);
    // Unlike the fields, "plays" is bound to a function that only reads, so nothing here lets it
    // be set.
    kinds.add<ParticleSystem>("particles")
        .field("count", &ParticleSystem::count)
        .field("duration", &ParticleSystem::duration)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("color", &ParticleSystem::color)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravity", &ParticleSystem::gravity)
        .state("plays", "integer", [](const ParticleSystem& p) { return std::to_string(p.playCount()); });
    // The first three keys are shorter than their members; scene files depend on the quoted names,
    // so a member can be renamed freely but a key cannot.
    kinds.add<Camera>("camera")
        .field("fov", &Camera::fieldOfView)
        .field("near", &Camera::nearPlane)
        .field("far", &Camera::farPlane)
        .field("sky", &Camera::sky)
        .field("fogStart", &Camera::fogStart)
        .field("fogEnd", &Camera::fogEnd)
        .field("fogBase", &Camera::fogBase)
        .field("fogHeight", &Camera::fogHeight)
        .field("tallLift", &Camera::tallLift)
        .field("tallPitch", &Camera::tallPitch)
        .field("tallFov", &Camera::tallFov)
        .field("tallShift", &Camera::tallShift);
    kinds.add<Light>("light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient);
    // The check throws InputError on a malformed recipe without drawing it.
    kinds.setSpriteCheck(checkSpriteRecipe);
}

}  // namespace zy
