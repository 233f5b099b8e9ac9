// RigidBody and BoxCollider in scene files: their keys, read through the setters (defaults are
// the component's own).
#include "platform/physics/physics_kinds.h"

#include "platform/physics/body.h"
#include "platform/physics/collider.h"

namespace zy {

// Registers one reader callback per physics component, which takes the component and the fields to
// read. Each value runs from getter to field lookup to setter, the current value going in as the
// fallback.
void registerPhysicsKinds(ComponentKinds& kinds) {
    kinds.add<RigidBody>([](RigidBody& b, ComponentFields& f) {
        b.setMass(f.number("mass", b.mass()));
        b.setDrag(f.number("drag", b.drag()));
        b.setAngularDrag(f.number("angularDrag", b.angularDrag()));
        b.setUseGravity(f.flag("useGravity", b.useGravity()));
        b.setKinematic(f.flag("kinematic", b.isKinematic()));
        // The two freeze settings are read into a local copy, so they reach the body only through
        // the setConstraints call that follows.
        Constraints c = b.constraints();
        f.flags3("freezePosition", c.freezePosition);
        f.flags3("freezeRotation", c.freezeRotation);
        b.setConstraints(c);
    });
    kinds.add<BoxCollider>([](BoxCollider& c, ComponentFields& f) {
        c.setCenter(f.vec3("center", c.center()));
        c.setSize(f.vec3("size", c.size()));
        c.setTrigger(f.flag("trigger", c.isTrigger()));
        c.setFriction(f.number("friction", c.friction()));
    });
}

}  // namespace zy
