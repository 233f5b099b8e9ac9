// Enemy tanks: hits, debris resets and the tank-road helpers.
#include "game/hazards/tanks.h"

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/number_format.h"
#include "platform/foundation/prefs.h"
#include "platform/physics/collider.h"

namespace zy::game {

// Breaks an enemy tank apart on a hit and puts its pieces back as the road carries them past,
// beside small movers, a vehicle reset and a run-time label. Tank_Patla frees the debris bodies
// but never restores them; that falls to the Tank_Reset on each piece, which takes its cue from
// the segment root's x instead of a call. Ending a run goes through the Yürü preference, which the
// label also reads to know when to count.
void Tank_Patla::onCreate() {
    TankAsıl = find("tankfbx");
    // A non-zero count from the scene means parcalar was filled there too; the count must not
    // exceed the list, because at() throws past its end.
    if (chsay != 0) return;
    chsay = static_cast<int32_t>(Tank->childCount());
    for (int32_t i = 0; i < chsay; ++i) {
        SceneObject& piece = Tank->child(static_cast<size_t>(i));
        parcalar.emplace_back(&need<RigidBody>(piece, "RigidBody (a debris piece needs one)"));
        parcalar.back().bindName("parcalar");
    }
}

void Tank_Patla::onPhysicsStep() {
    if (object().position().x > kRearmX && izin) {
        need<BoxCollider>(object(), "BoxCollider").setEnabled(true);
        izin = false;
    }
}

void Tank_Patla::onTriggerEntry(const TriggerHit& hit) {
    const std::string& tag = hit.object.tag();
    if (tag == "Rokett" || tag == "Tank") {
        for (int32_t i = 0; i < chsay; ++i) parcalar.at(static_cast<size_t>(i))->setKinematic(false);
        // With the collider off, a broken tank cannot be credited twice; onPhysicsStep turns it on
        // again once izin is set and x passes 60.
        need<BoxCollider>(object(), "BoxCollider").setEnabled(false);
        izin = true;
        need<SürüsYap>(*TankAsıl, "SürüsYap").Tank_Patla();
    }
    // Ramming has already earned the tank's credit above; without Koruma it then also stops the
    // run.
    if (tag == "Tank" && prefs().getInt(keys::Koruma) == 0) {
        prefs().setInt(keys::Yürü, 0);
        need<SürüsYap>(*TankAsıl, "SürüsYap").Çarpma();
    }
}

void Tank_Reset::onSceneStart() {
    pos = object().localPosition();
    rot = object().localRotation();
}

void Tank_Reset::onPhysicsStep() {
    Anap = needAncestor(object(), 3, "third ancestor (the segment root)").position();
    if (Anap.x > 60.0f && izin) {
        PosReset();
        izin = false;
    }
    // Arming only below -400 gives one reset per pass: a root at -450 arms, at 61 resets and
    // disarms, and further steps past 60 do nothing.
    if (Anap.x < -400.0f) izin = true;
}

void Tank_Reset::PosReset() {
    // Kinematic comes first, so the simulation no longer drives the piece when its pose is
    // restored.
    need<RigidBody>(object(), "RigidBody").setKinematic(true);
    object().setLocalPosition(pos);
    object().setLocalRotation(rot);
}

void Tank_Giriş::onPhysicsStep() {
    const Vec3 from = Tank->position();
    const Vec3 to = target();
    const Vec3 d = to - from;
    const float left = length(d);
    const float maxStep = kSpeed * deltaTime();
    // Snapping within the last step prevents overshoot: at 0.02 s a step is 10 units, so 25 units
    // take 10, 10, then the remaining 5.
    if (left <= maxStep || left == 0.0f)
        Tank->setPosition(to);
    else
        Tank->setPosition(from + d / left * maxStep);
}

void Asıl_Tank_Reset::onSceneStart() {
    pos = object().position();
    rot = object().rotation();
}

void Asıl_Tank_Reset::onFrame() {
    if (prefs().getInt(keys::RESET) != 1) return;
    const Vec3 d = object().localPosition() - pos;
    if (glm::dot(d, d) >= 1e-10f) PosReset();
}

void Asıl_Tank_Reset::PosReset() {
    object().setPosition(pos);
    object().setRotation(rot);
}

// Cuts at the separator and always writes a point: "12,3456" with ',' gives "12.34", and "7" gives
// "7.00".
std::string Tank_Süre::label(const std::string& general, char separator) {
    const auto at = general.find(separator);
    const std::string whole = general.substr(0, at);
    std::string decimals;
    for (size_t i = at == std::string::npos ? general.size() : at + 1; i < general.size() && decimals.size() < 2; ++i) {
        if (general[i] < '0' || general[i] > '9') break;
        decimals += general[i];
    }
    // Fewer than two decimals (a rare round value): padded, so the label keeps its width.
    while (decimals.size() < 2) decimals += '0';
    return whole + "." + decimals;
}

void Tank_Süre::onPhysicsStep() {
    if (prefs().getInt(keys::Yürü) != 1) return;
    Yol += deltaTime();
    YolTxt->text = label(numbers().general7(Yol), numbers().separator());
}

void Tank_Hız::onPhysicsStep() {
    Vec3 p = object().position();
    p.x += kSpeed * deltaTime();
    object().setPosition(p);
}

}  // namespace zy::game
