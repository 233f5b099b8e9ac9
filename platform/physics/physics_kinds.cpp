// RigidBody and BoxCollider in scene files and probes: their keys, read and copied through the
// setters (defaults are the component's own), and what a probe may read of their motion.
#include "platform/physics/physics_kinds.h"

#include "platform/physics/body.h"
#include "platform/physics/collider.h"

namespace zy {

namespace {

// Binds the two physics components to named keys by handing the registry small lambdas that call
// each component's own getters and setters, so no value is stored here. Plain values go through
// one getter and setter pair per key. The two axis groups share one Constraints value, so they
// need custom read, copy and print steps, and this helper does the printing.
std::string flags3(const bool (&f)[3]) {
    std::string s = "(";
    for (int i = 0; i < 3; ++i) {
        if (i) s += ", ";
        s += detail::printValue(f[i]);
    }
    s += ')';
    return s;
}

// One of the body's frozen axes, [x, y, z], read and copied through setConstraints.
void freeze(KindBuilder<RigidBody>& k, const char* name, bool (Constraints::*axes)[3]) {
    k.custom(
        name, "flags3",
        [name, axes](RigidBody& b, ComponentFields& f) {
            // Start from the body's present constraints: setConstraints takes the whole value, so
            // a fresh one would wipe the other axis group.
            Constraints c = b.constraints();
            f.flags3(name, c.*axes);
            b.setConstraints(c);
        },
        [axes](RigidBody& d, const RigidBody& s) {
            Constraints c = d.constraints();
            // Copies just the group that axes selects. With freezePosition, the target's
            // freezeRotation stays as it was until its own key is copied.
            for (int i = 0; i < 3; ++i) (c.*axes)[i] = (s.constraints().*axes)[i];
            d.setConstraints(c);
        },
        [axes](const RigidBody& b) { return flags3(b.constraints().*axes); });
}

}  // namespace

void registerPhysicsKinds(ComponentKinds& kinds) {
    using B = RigidBody;
    auto body = kinds.add<RigidBody>("body");
    body.field<float>(
            "mass", [](const B& b) { return b.mass(); }, [](B& b, float v) { b.setMass(v); })
        .field<float>(
            "drag", [](const B& b) { return b.drag(); }, [](B& b, float v) { b.setDrag(v); })
        .field<float>(
            "angularDrag", [](const B& b) { return b.angularDrag(); }, [](B& b, float v) { b.setAngularDrag(v); })
        .field<bool>(
            "useGravity", [](const B& b) { return b.useGravity(); }, [](B& b, bool v) { b.setUseGravity(v); })
        .field<bool>(
            "kinematic", [](const B& b) { return b.isKinematic(); }, [](B& b, bool v) { b.setKinematic(v); });
    // The member pointer picks the array, so one helper serves both keys; the lambdas capture it
    // by value and can outlive this call.
    freeze(body, "freezePosition", &Constraints::freezePosition);
    freeze(body, "freezeRotation", &Constraints::freezeRotation);
    // Given a getter and no setter, so velocity can be printed but not set through this entry.
    body.state("velocity", "vec3", [](const B& b) { return detail::printValue(b.velocity()); });
    using C = BoxCollider;
    kinds.add<BoxCollider>("collider")
        .field<Vec3>(
            "center", [](const C& c) { return c.center(); }, [](C& c, Vec3 v) { c.setCenter(v); })
        .field<Vec3>(
            "size", [](const C& c) { return c.size(); }, [](C& c, Vec3 v) { c.setSize(v); })
        .field<bool>(
            "trigger", [](const C& c) { return c.isTrigger(); }, [](C& c, bool v) { c.setTrigger(v); })
        .field<float>(
            "friction", [](const C& c) { return c.friction(); }, [](C& c, float v) { c.setFriction(v); });
}

}  // namespace zy
