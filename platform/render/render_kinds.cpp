// The rendering components in scene files. A mesh is a list of "parts", or one part whose keys
// sit on the component itself.
#include "platform/render/render_kinds.h"

#include "platform/render/components.h"

namespace zy {

namespace {

// Fills the rendering components from their scene-file fields. registerRenderKinds gives each type
// a reader, which passes the field's present value along with its key, so the defaults stay in the
// component types. Mesh parts go through readPart, which calls readShape for the shape; readShape
// relies on fail not returning, as no return follows it.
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

MeshPart readPart(ComponentFields& f) {
    // Starts from a fresh MeshPart, so a part takes nothing over from the one before it in the
    // list.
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
    kinds.add<MeshRenderer>([](MeshRenderer& m, ComponentFields& f) {
        // With "parts" present, shape, position and the other part keys on the component itself
        // are not read. Without it one part is added, even if none of its keys is given.
        if (f.has("parts"))
            f.list("parts", "a mesh part", [&m](ComponentFields& part) { m.parts.push_back(readPart(part)); });
        else
            m.parts.push_back(readPart(f));
    });
    kinds.add<SpriteRenderer>([](SpriteRenderer& s, ComponentFields& f) {
        s.sprite = f.sprite("sprite", s.sprite.get());
        s.color = f.color("color", s.color);
        s.size = f.vec2("size", s.size);
    });
    kinds.add<ParticleSystem>([](ParticleSystem& p, ComponentFields& f) {
        p.count = f.integer("count", p.count);
        p.duration = f.number("duration", p.duration);
        p.speed = f.number("speed", p.speed);
        p.size = f.number("size", p.size);
        p.color = f.color("color", p.color);
        // Falls back on its own default, not on the colour just read, so setting "color" alone
        // leaves the end colour as it was.
        p.endColor = f.color("endColor", p.endColor);
        p.gravity = f.number("gravity", p.gravity);
    });
    kinds.add<Camera>([](Camera& c, ComponentFields& f) {
        // The file's keys are shorter than the field names here: fov, near and far.
        c.fieldOfView = f.number("fov", c.fieldOfView);
        c.nearPlane = f.number("near", c.nearPlane);
        c.farPlane = f.number("far", c.farPlane);
        c.sky = f.color("sky", c.sky);
        c.fogStart = f.number("fogStart", c.fogStart);
        c.fogEnd = f.number("fogEnd", c.fogEnd);
        c.fogBase = f.number("fogBase", c.fogBase);
        c.fogHeight = f.number("fogHeight", c.fogHeight);
        c.tallLift = f.number("tallLift", c.tallLift);
        c.tallPitch = f.number("tallPitch", c.tallPitch);
        c.tallFov = f.number("tallFov", c.tallFov);
        c.tallShift = f.number("tallShift", c.tallShift);
    });
    kinds.add<Light>([](Light& l, ComponentFields& f) {
        l.color = f.color("color", l.color);
        l.intensity = f.number("intensity", l.intensity);
        l.ambient = f.color("ambient", l.ambient);
    });
}

}  // namespace zy
