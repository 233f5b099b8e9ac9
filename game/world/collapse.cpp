// Collapsing road pieces.
#include "game/world/collapse.h"

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"
#include "platform/foundation/random.h"

namespace zy::game {

// Lets a road segment collapse and rebuild itself. Dedektör gathers the pieces' bodies and makes
// them dynamic when the tank enters; sg11dusme sees its body is no longer kinematic, times the
// fall and puts the piece back. The kinematic flag is the only link between the two. The other
// scripts work separately.
void Dedektör::onFrame() {
    if (chsay != 0) return;
    // A count of 0 also means not collected yet, so a yol without children is looked at again next
    // frame.
    chsay = static_cast<int32_t>(yol->childCount());
    for (int32_t i = 0; i < chsay; ++i) {
        SceneObject& piece = yol->child(static_cast<size_t>(i));
        parcalar.emplace_back(&need<RigidBody>(piece, "RigidBody (a road piece needs one)"));
        parcalar.back().bindName("parcalar");
    }
}

void Dedektör::onTriggerEntry(const TriggerHit& hit) {
    if (hit.object.tag() != "Tank") return;
    for (int32_t i = 0; i < chsay; ++i) parcalar.at(static_cast<size_t>(i))->setKinematic(false);
}

void sg11dusme::onSceneStart() {
    Resetİzin = true;
    rg = object().get<RigidBody>();
    rg->setDrag(random().rangeFloat(15.0f, 17.0f));
    pos = object().localPosition();
    rot = object().localRotation();
}

void sg11dusme::onFrame() {
    if (rg->isKinematic()) return;
    zaman += deltaTime();
    // Time adds up even while Yürü is not 1, so an overdue piece returns once Yürü is 1 again.
    if (zaman > kFallTime && prefs().getInt(keys::Yürü) == 1) Parça_Reset();
}

void sg11dusme::Parça_Reset() {
    // Kinematic comes first, so physics no longer moves the piece once its pose is restored.
    rg->setKinematic(true);
    zaman = 0.0f;
    object().setLocalPosition(pos);
    object().setLocalRotation(rot);
}

void YolCokme::onSceneStart() { rg = object().get<RigidBody>(); }

void YolCokme::onFrame() {
    if (object().position().y < kFloor) {
        rg->setUseGravity(false);
        rg->setKinematic(true);
    }
}

void Parça_Yol_Reset::onSceneStart() { y->setLocalScale(Vec3(0.0f)); }

void Parça_Yol_Reset::onFrame() {
    if (input().held(Key::K)) {
        g->setLocalScale(Vec3(0.0f));
        p->setLocalScale(Vec3(0.0f));
        y->setLocalScale(Vec3(20.45771f, 12.15156f, 10.0f));
        kapan = true;
    }
    if (object().position().x < 70.0f && kapan) PosReset();
}

void Parça_Yol_Reset::PosReset() {
    g->setLocalScale(Vec3(1.0f));
    p->setLocalScale(Vec3(47.0f, 50.0f, 85.0f));
    y->setLocalScale(Vec3(0.0f));
}

void Deymedeneme::onTriggerEntry(const TriggerHit& hit) {
    if (hit.object.tag() == "Rokett") log("OOOO");
}

}  // namespace zy::game
