// Barrels and barriers.
#include "game/hazards/barrels.h"

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "platform/foundation/prefs.h"
#include "platform/render/components.h"

namespace zy::game {

void Varil_Yokol::onTriggerEntry(const TriggerHit& hit) {
    if (hit.object.tag() != "Tank") return;
    Patla();
    callLater("Olus", kBackAfter);
}

void Varil_Yokol::Patla() { need<MeshRenderer>(object(), "MeshRenderer").setEnabled(false); }

void Varil_Yokol::Olus() {
    // If the run has ended by the time this delayed call comes, the mesh stays hidden and no new
    // call is queued.
    if (prefs().getInt(keys::Yürü) == 1) need<MeshRenderer>(object(), "MeshRenderer").setEnabled(true);
}

void Varil_Yokol::Pos_Reset() { need<MeshRenderer>(object(), "MeshRenderer").setEnabled(true); }

void Bariyer_Reset::onSceneStart() {
    // Kept relative to the parent, so PosReset puts the barrier back on its segment wherever that
    // has moved.
    pos = object().localPosition();
    rot = object().localRotation();
}

void Bariyer_Reset::onPhysicsStep() {
    Anap = needAncestor(object(), 3, "third ancestor (the segment root)").position();
    // Two thresholds give one reset per pass: a root at -410 arms izin, at 61 it resets and
    // disarms, and at 62 nothing more happens.
    if (Anap.x > 60.0f && izin) {
        PosReset();
        izin = false;
    }
    if (Anap.x < -400.0f) izin = true;
}

void Bariyer_Reset::PosReset() {
    object().setLocalPosition(pos);
    object().setLocalRotation(rot);
}

}  // namespace zy::game
