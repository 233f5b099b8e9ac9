// Road scrolling and hand-back, and the small road-line helpers.
#include "game/world/road_motion.h"

#include <string>

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/road/generator.h"
#include "game/road/segment_name.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// The road moves towards +x in two stages. YolHız advances a segment each frame, and Yol_Yokol
// compares its x with a limit on each physics step, then passes it to Yol_Yapım and deactivates
// it. Both tell the segment's kind from the first letter of its name, so renaming an object can
// change its pose and its limit. The remaining scripts place or copy objects when a key or a call
// asks for it.
const Quat& SegmentPose::standardRotation() {
    static const Quat q = eulerToQuat(Vec3(-90.0f, 0.0f, 90.0f));
    return q;
}

void YolHız::onFrame() {
    if (prefs().getInt(keys::Yürü) != 1) return;
    SceneObject& self = object();
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02 s
    // moves the segment 1.5 units.
    const float x = self.position().x + SegmentPose::kRoadSpeed * deltaTime();
    if (firstNameUnit(self) == u'P') {
        self.setPosition(Vec3(x, SegmentPose::kPieceY, SegmentPose::kPieceZ));
        self.setRotation(identityQuat());
    } else {
        self.setPosition(Vec3(x, SegmentPose::kStandardY, SegmentPose::kStandardZ));
        self.setRotation(SegmentPose::standardRotation());
    }
}

void Yol_Yokol::describe(ClassBuilder<Yol_Yokol>& c) { c.setting("YY", &Yol_Yokol::YY); }

void Yol_Yokol::onSceneStart() {
    // Every segment with this script writes these same two values, so the order in which segments
    // start does not matter.
    prefs().setInt(keys::YOL, 0);
    prefs().setInt(keys::Onay, 1);
    YY = find("Yol_yapım");
}

void Yol_Yokol::handBack() {
    // The segment is handed over while still active; deactivating it comes last.
    need<Yol_Yapım>(*YY, "Yol_Yapım").Yol_Isaret(object());
    object().setActive(false);
}

// The second test reads the position again, as its own test; a segment the first test has
// already handed back (and so deactivated) is not handed back a second time.
void Yol_Yokol::onPhysicsStep() {
    if (object().position().x > SegmentPose::kStandardRemovalX) handBack();
    if (!object().activeSelf()) return;
    // A piece at x 40 goes back here, while a standard segment at 40 stays until it is past 70.
    if (object().position().x > SegmentPose::kPieceRemovalX && firstNameUnit(object()) == u'P') handBack();
}

void INSYOLYAP::describe(ClassBuilder<INSYOLYAP>& c) { c.setting("g", &INSYOLYAP::g).state("y", &INSYOLYAP::y); }

void INSYOLYAP::onFrame() {
    if (!input().pressed(Key::S)) return;
    // 32-bit integer arithmetic, wrapping like the game's integers do.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(y) * static_cast<uint32_t>(-630));
    // With y starting at 1, the first move puts g at x -630 and the second at -1260.
    g->setPosition(Vec3(static_cast<float>(product), SegmentPose::kStandardY, SegmentPose::kStandardZ));
    g->setRotation(identityQuat());
    y = static_cast<int32_t>(static_cast<uint32_t>(y) + 1u);
}

void OrjYol::describe(ClassBuilder<OrjYol>& c) {
    c.setting("pool", &OrjYol::pool).state("yol_sayısı", &OrjYol::yol_sayısı).method("üret", &OrjYol::üret);
}

void OrjYol::üret() {
    // Negating through unsigned avoids signed overflow. The first object lands at x 0, and with
    // three already laid n is -3, giving x -210.
    const int32_t n = static_cast<int32_t>(0u - static_cast<uint32_t>(yol_sayısı));
    pool->take(Vec3(static_cast<float>(n) * 70.0f, SegmentPose::kStandardY, SegmentPose::kStandardZ),
               SegmentPose::standardRotation());
    yol_sayısı += 1;
}

void Kenar_Yap::describe(ClassBuilder<Kenar_Yap>& c) {
    c.setting("Sr", &Kenar_Yap::Sr).state("a", &Kenar_Yap::a).method("Kenarüret", &Kenar_Yap::Kenarüret);
}

void Kenar_Yap::Kenarüret() {
    SceneObject& copy = instantiate(Sr->object(), Vec3(-4000.0f, -106.0f, -273.0f), identityQuat());
    // The tag is built before a is raised, so the first copy, with a at 5, is "kenarsol6".
    copy.setTag("kenarsol" + std::to_string(a + 1));
    a += 1;
}

}  // namespace zy::game
