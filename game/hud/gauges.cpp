// Göstergeler: run clock, score texts, gauges, ammunition indicator and score counters.
#include "game/hud/gauges.h"

#include "game/common/keys.h"
#include "platform/engine/services.h"
#include "platform/foundation/number_format.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Keeps the run's clock and score counters and draws them with the health, armour and ammunition
// gauges. Each frame refreshes the launcher icon and, while Yürü is 1, advances the clock and both
// score texts. The gauge setters and counting methods work by call instead, and the counters are
// only added up here; the feedback overlay reads their changes to float points.
void Göstergeler::describe(ClassBuilder<Göstergeler>& c) {
    c.state("Süre", &Göstergeler::Süre)
        .setting("Puan", &Göstergeler::Puan)
        .setting("Puan2", &Göstergeler::Puan2)
        .setting("GelenPuan", &Göstergeler::GelenPuan)
        .setting("CanG", &Göstergeler::CanG)
        .setting("ZırhG", &Göstergeler::ZırhG)
        .setting("FüzeG", &Göstergeler::FüzeG)
        .setting("R1", &Göstergeler::R1)
        .setting("R2", &Göstergeler::R2)
        .setting("R3", &Göstergeler::R3)
        .setting("R4", &Göstergeler::R4)
        .setting("R5", &Göstergeler::R5)
        .setting("varils", &Göstergeler::varils)
        .setting("bariyers", &Göstergeler::bariyers)
        .setting("füzes", &Göstergeler::füzes)
        .setting("yols", &Göstergeler::yols)
        .setting("tanks", &Göstergeler::tanks)
        .setting("Ateş", &Göstergeler::Ateş)
        .method("varilsay", &Göstergeler::varilsay)
        .method("roketsay", &Göstergeler::roketsay)
        .method("tanksay", &Göstergeler::tanksay)
        .method("bariyersay", &Göstergeler::bariyersay);
}

void Göstergeler::onFrame() {
    // Runs before the early return, so the icon also dims once the run has stopped.
    ateşGörünüm();
    if (prefs().getInt(keys::Yürü) != 1) return;
    Süre += deltaTime();
    yols = Süre;
    Puan->text = numbers().zeroHashHash(Süre);
    Puan2->text = numbers().whole(Süre + GelenPuan);
}

// Maps 0..2000 onto fill 0.22..1, so an empty gauge still shows 0.22; 1000 gives 0.61.
void Göstergeler::Can_Güncelle(float Can) { CanG->setFill(Can / 2000.0f * 0.78f + 0.22f); }

// The same mapping for 0..1000 onto 0.32..1; 500 gives 0.66.
void Göstergeler::Zırh_Güncelle(float Zırh) { ZırhG->setFill(Zırh / 1000.0f * 0.68f + 0.32f); }

void Göstergeler::Cephane_Güncelle(int32_t C) {
    const Ref<Sprite>* pictures[] = {&R1, &R2, &R3, &R4, &R5};
    // A negative count leaves the stored one alone; above 5 it is stored but the picture stays as
    // it was.
    if (C >= 0) füzeVar = C;
    ateşGörünüm();
    if (C == 0) {
        FüzeG->setEnabled(false);
    } else if (C >= 1 && C <= 5) {
        FüzeG->setEnabled(true);
        FüzeG->sprite = pictures[C - 1]->get();
    }
}

// The launcher fires only during a run above time scale 1.0 and with a missile left.
void Göstergeler::ateşGörünüm() {
    if (!Ateş) return;
    const bool hazır = prefs().getInt(keys::Yürü) == 1 && timeScale() > 1.0f && füzeVar > 0;
    Ateş->color = hazır ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{0.55f, 0.55f, 0.55f, 0.45f};
}

// GeriBildirim divides counter changes by 5, 15 and 25 to count events, so these amounts must
// change together with its own.
void Göstergeler::varilsay() { varils += 5.0f; }
void Göstergeler::roketsay() { füzes += 15.0f; }
void Göstergeler::tanksay() { tanks += 25.0f; }
void Göstergeler::bariyersay() { bariyers += 0.1f; }

}  // namespace zy::game
