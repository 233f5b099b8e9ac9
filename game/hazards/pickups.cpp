// Pickup objects.
#include "game/hazards/pickups.h"

#include "game/common/lookup.h"
#include "platform/foundation/input.h"
#include "platform/render/components.h"

namespace zy::game {

// Each script here acts on the object that carries it, straight from its callback. The one delayed
// path is İtem_Reset: a contact with the vehicle queues IReset by its registered name, which
// switches the object on again kBackAfter seconds later.
void İtem_Reset::onContactBegin(const ContactHit& hit) {
    if (hit.object.tag() == "Tank") callLater("IReset", kBackAfter);
}

void İtem_Reset::IReset() {
    object().setActive(true);
    log("İtem Reset");
}

void Coin_Dönme::onPhysicsStep() { object().rotateSelf(Vec3(0.0f, 5.0f, 0.0f)); }

void Coin_Dönme::onTriggerEntry(const TriggerHit& hit) {
    if (hit.object.tag() == "Tank") destroy(object());
}

void Kalkan_Dönme::onFrame() { object().rotateSelf(Vec3(3.0f, 0.0f, 0.0f)); }

void Görünmez_Ol::onFrame() {
    if (input().pressed(Key::G)) need<MeshRenderer>(object(), "MeshRenderer").setEnabled(false);
}

}  // namespace zy::game
