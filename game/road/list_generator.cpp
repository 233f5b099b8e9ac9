// Yol_Yapım_List: the seven-segment cycle and its gated per-frame rule.
#include "game/road/list_generator.h"

#include <string>

#include "game/common/keys.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

void Yol_Yapım_List::describe(ClassBuilder<Yol_Yapım_List>& c) {
    c.state("Yollar", &Yol_Yapım_List::Yollar)
        .setting("tank", &Yol_Yapım_List::tank)
        .setting("yol_sayısı", &Yol_Yapım_List::yol_sayısı)
        .setting("yolbos", &Yol_Yapım_List::yolbos)
        .setting("yolbos1", &Yol_Yapım_List::yolbos1)
        .setting("yolbos2", &Yol_Yapım_List::yolbos2)
        .setting("yolbos3", &Yol_Yapım_List::yolbos3)
        .setting("yolbos4", &Yol_Yapım_List::yolbos4)
        .setting("yolbos5", &Yol_Yapım_List::yolbos5)
        .setting("yolbos6", &Yol_Yapım_List::yolbos6)
        .state("b", &Yol_Yapım_List::b)
        .state("izin", &Yol_Yapım_List::izin)
        .method("Yol_Isaret", &Yol_Yapım_List::Yol_Isaret);
}

void Yol_Yapım_List::onCreate() {
    Yollar.clear();
    yolbos->setActive(true);
}

void Yol_Yapım_List::boşyolüret() {
    b += 1;
    const int32_t r = b % 7;
    const Ref<SceneObject>* cycle[] = {&yolbos, &yolbos1, &yolbos2, &yolbos3, &yolbos4, &yolbos5, &yolbos6};
    if (r >= 0) Yollar.push_back(*cycle[r]);
}

void Yol_Yapım_List::Yol_Isaret() {
    boşyolüret();
    log("Yol İzni Alındı");
}

void Yol_Yapım_List::yol_üret(int32_t) { boşyolüret(); }

// Gated by `izin`, which nothing in the game sets (the simulator's `set` can). The index "YOL" is
// kept inside the list: it advances, and a segment is laid, only when the list already holds an
// entry at the next index; otherwise the rule only extends the list. A list that grows by one
// entry per rule catches up with the index after a frame or two.
void Yol_Yapım_List::onFrame() {
    if (!izin) return;
    const float genX = object().position().x;
    if (!(tank->position().x - genX < -70.0f)) return;
    const int64_t next = int64_t{prefs().getInt(keys::YOL, 0)} + 1;
    if (next >= 0 && static_cast<size_t>(next) < Yollar.size()) {
        prefs().setInt(keys::YOL, static_cast<int32_t>(next));
        SceneObject& s = *Yollar[static_cast<size_t>(next)];
        s.setPosition(Vec3(genX - 420.0f, -18.6f, -15.306f));
        s.setRotation(eulerToQuat(Vec3(-90.0f, 0.0f, 90.0f)));
    }
    boşyolüret();
    log("yol  sayısı: " + std::to_string(yol_sayısı));
}

}  // namespace zy::game
