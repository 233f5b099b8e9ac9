// Player missiles in flight.
#include "game/hazards/missiles.h"

#include "game/common/keys.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// All missiles share this key, so a new one wipes the last struck tag, and Yok_Ol then matches
// only objects tagged "1".
void Füze_Uçuş::onSceneStart() { prefs().setString(keys::tags, "1"); }

void Füze_Uçuş::onPhysicsStep() { object().translateSelf(Vec3(0.0f, 0.0f, kSpeed * deltaTime())); }

void Füze_Uçuş::onContactBegin(const ContactHit& hit) {
    prefs().setString(keys::tags, hit.object.tag());
    log(prefs().getString(keys::tags));
}

void DostRokYokol::onTriggerEntry(const TriggerHit& hit) {
    const std::string& tag = hit.object.tag();
    if (tag == "Dus Tank" || tag == "Roket Duvar") destroy(object());
}

void Yok_Ol::onSceneStart() { füze = find("Füze"); }

void Yok_Ol::onFrame() {
    const bool same = object().tag() == prefs().getString(keys::tags);
    // Signed, so only objects on the +x side qualify: x = 500 against 40 gives 460 and passes 450,
    // while x = -500 gives -540 and stays.
    const float d = object().position().x - füze->position().x;
    if (d > kBeyond && same) destroy(object());
}

}  // namespace zy::game
