// Scenery movers.
#include "game/world/scenery.h"

#include "game/common/keys.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

namespace {

// The characters drift while no run goes on, or while L is held.
bool drifting(const Prefs& prefs, const Input& input) { return prefs.getInt(keys::Yürü) == 0 || input.held(Key::L); }

}  // namespace

// Only x advances, and y and z go back as they were read, so a height set elsewhere survives. The
// speed equals the road's SegmentPose::kRoadSpeed: a frame of 0.02 s adds 1.5 units.
void Arazi_Hız::onFrame() {
    const Vec3 p = object().position();
    object().setPosition(Vec3(p.x + 75.0f * deltaTime(), p.y, p.z));
}

void DagYuru::onPhysicsStep() {
    if (prefs().getInt(keys::Yürü) != 1) return;
    Vec3 p = object().position();
    object().setPosition(Vec3(p.x + kSpeed * deltaTime(), p.y, p.z));
    // Read back after the move, so that the wrap test sees this step's x.
    p = object().position();
    // Subtracting a fixed distance keeps the overshoot: x 403 becomes -4647, not a fixed restart
    // point.
    if (p.x > kWrapX) object().setPosition(Vec3(p.x - kWrap, p.y, p.z));
}

void a1::onPhysicsStep() {
    // No deltaTime here: one unit on each axis per physics step, so the drift speed follows the
    // step rate.
    if (drifting(prefs(), input())) object().translateSelf(Vec3(1.0f));
}

void a2::describe(ClassBuilder<a2>& c) { c.state("x", &a2::x).state("y", &a2::y).state("z", &a2::z); }

void a2::onPhysicsStep() {
    if (!drifting(prefs(), input())) return;
    x = y = z = 1.0f;
    object().translateSelf(Vec3(x, y, z));
}

void Karakter_Yokol::describe(ClassBuilder<Karakter_Yokol>& c) {
    c.state("x", &Karakter_Yokol::x).state("y", &Karakter_Yokol::y).state("z", &Karakter_Yokol::z);
}

// Until this has run the three are 0 and a drifting step moves nothing.
void Karakter_Yokol::onSceneStart() { x = y = z = 1.0f; }

void Karakter_Yokol::onPhysicsStep() {
    if (drifting(prefs(), input())) object().translateSelf(Vec3(x, y, z));
}

}  // namespace zy::game
