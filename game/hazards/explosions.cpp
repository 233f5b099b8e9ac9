// Explosions and camera shake.
#include "game/hazards/explosions.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/vehicle/vehicle.h"
#include "platform/engine/camera_shake.h"
#include "platform/engine/services.h"
#include "platform/foundation/input.h"
#include "platform/render/components.h"
#include "platform/scene/scene.h"

namespace zy::game {

void TraumaInducer::onSceneStart() {
    if (object().tag() != "YTank") return;
    Patla();
    AS->play();
}

void TraumaInducer::onTriggerEntry(const TriggerHit& hit) {
    const std::string& tag = hit.object.tag();
    if (tag == "Tank") Patla();
    if (tag == "Tank" && object().tag() == "Dus Tank") {
        Patla();
        AS->play();
    }
    if (tag == "varil") {
        Patla();
        AS->play();
    }
    if (tag == "Roket") {
        Patla();
        AS->play();
    }
    if (tag == "Rokett") {
        Patla();
        AS->play();
    }
}

float TraumaInducer::stressAt(float d) const {
    const float c = std::clamp(d / Range, 0.0f, 1.0f);
    return MaximumStress * (1.0f - c * c);
}

void TraumaInducer::Patla() {
    PlayParticles();
    // A range of 0 or less gives no defined falloff: say so rather than hand out NaN stress.
    if (!(Range > 0.0f)) throw std::runtime_error("Range must be above 0 (is " + formatFloat(Range) + ")");
    // The receivers register themselves with the scene: no walk over every object. Only those on
    // active objects (and enabled) take stress. addStress changes no registry, so no copy is needed.
    const Vec3 here = object().position();
    for (CameraShake* r : object().scene().registry<CameraShake>()) {
        if (!r->live()) continue;
        const float d = distance(here, r->object().position());
        if (d > Range) continue;
        r->addStress(stressAt(d));
    }
}

void TraumaInducer::PlayParticles() {
    // Every particle system on this object and its active descendants, depth first.
    std::vector<SceneObject*> stack{&object()};
    std::vector<ParticleSystem*> systems;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        o->getAll(systems);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    for (ParticleSystem* p : systems) p->play();
    if (ParticleSystem* own = object().get<ParticleSystem>()) own->play();
}

void Enkaz_Patlaması::onFrame() {
    if (patladı || need<SürüsYap>(*Tank, "SürüsYap").Can > 0) return;
    patladı = true;
    object().setPosition(Tank->position() + Vec3(0.0f, Üstü, 0.0f));
    TraumaInducer& explosion = need<TraumaInducer>(object(), "TraumaInducer");
    explosion.Patla();
    explosion.AS->play();
}

void Düşüş_Anı::onFrame() {
    if (düştü) return;
    const Vec3 p = Tank->position();
    if (!(p.y < SürüsYap::kFallY) || prefs().getInt(keys::Koruma) != 0 || need<SürüsYap>(*Tank, "SürüsYap").Can <= 0)
        return;
    düştü = true;
    object().setPosition(Vec3(p.x, SürüsYap::kRideY, p.z));  // the road's edge it went over
    TraumaInducer& moment = need<TraumaInducer>(object(), "TraumaInducer");
    moment.Patla();
    moment.AS->play();
    services().device.vibrate(SürüsYap::kCrashVibrationMs);
}

void Patlama::onSceneStart() { rgd = object().get<RigidBody>(); }

void Patlama::onFrame() {
    if (input().held(Key::K)) rgd->setKinematic(false);
}

}  // namespace zy::game
