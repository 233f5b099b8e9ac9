// Yol_Yapım: catalogue, queue, schedule, hand-back and placement.
#include "game/road/generator.h"

#include <algorithm>
#include <string>

#include "game/road/segment_name.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/random.h"

namespace zy::game {

// Feeds an endless road: segments wait in lists by kind, are drawn at random into the queue
// Yollar, and go back to their list when handed in. onCreate fills the lists and the first part of
// the queue, and must run before Yol_Isaret, which needs eight queued segments. Yol_Isaret places
// the eighth behind the seventh, drops the front and draws a replacement. Meanwhile onFrame adds
// special batches whenever the counter yol_sayısı reaches certain multiples; the same counter's
// parity decides which kind Yol_Yükle draws next.
void Yol_Yapım::describe(ClassBuilder<Yol_Yapım>& c) {
    c.setting("Yollar", &Yol_Yapım::Yollar)
        .setting("BosYollar", &Yol_Yapım::BosYollar)
        .setting("DoluYollar", &Yol_Yapım::DoluYollar)
        .setting("Tanklar", &Yol_Yapım::Tanklar)
        .setting("Füzeler", &Yol_Yapım::Füzeler)
        .setting("Parçalar", &Yol_Yapım::Parçalar)
        .setting("odak", &Yol_Yapım::odak)
        .setting("yol_sayısı", &Yol_Yapım::yol_sayısı);
    // Each segment field is bound under its own name. Binding alone queues nothing: a new field
    // must also be named in onCreate or in the second appending path.
    c.setting("yolbos", &Yol_Yapım::yolbos);
    c.setting("yolbos1", &Yol_Yapım::yolbos1);
    c.setting("yolbos2", &Yol_Yapım::yolbos2);
    c.setting("yolbos3", &Yol_Yapım::yolbos3);
    c.setting("yolbos4", &Yol_Yapım::yolbos4);
    c.setting("yolbos5", &Yol_Yapım::yolbos5);
    c.setting("yolbos6", &Yol_Yapım::yolbos6);
    c.setting("yolbos7", &Yol_Yapım::yolbos7);
    c.setting("yolbos8", &Yol_Yapım::yolbos8);
    c.setting("yolbos9", &Yol_Yapım::yolbos9);
    c.setting("yolbos10", &Yol_Yapım::yolbos10);
    c.setting("yolbos11", &Yol_Yapım::yolbos11);
    c.setting("yolbos12", &Yol_Yapım::yolbos12);
    c.setting("yolbos13", &Yol_Yapım::yolbos13);
    c.setting("yolbos14", &Yol_Yapım::yolbos14);
    c.setting("yolbos15", &Yol_Yapım::yolbos15);
    c.setting("yolbos16", &Yol_Yapım::yolbos16);
    c.setting("yolbos17", &Yol_Yapım::yolbos17);
    c.setting("yolbos18", &Yol_Yapım::yolbos18);
    c.setting("yolbos19", &Yol_Yapım::yolbos19);
    c.setting("yolbos20", &Yol_Yapım::yolbos20);
    c.setting("yolbos21", &Yol_Yapım::yolbos21);
    c.setting("yolbos22", &Yol_Yapım::yolbos22);
    c.setting("yolbos23", &Yol_Yapım::yolbos23);
    c.setting("yolbos24", &Yol_Yapım::yolbos24);
    c.setting("yolbos25", &Yol_Yapım::yolbos25);
    c.setting("yolbos26", &Yol_Yapım::yolbos26);
    c.setting("yolbos27", &Yol_Yapım::yolbos27);
    c.setting("yolbos28", &Yol_Yapım::yolbos28);
    c.setting("yolbos29", &Yol_Yapım::yolbos29);
    c.setting("yolbos30", &Yol_Yapım::yolbos30);
    c.setting("PY1", &Yol_Yapım::PY1);
    c.setting("PY2", &Yol_Yapım::PY2);
    c.setting("PY3", &Yol_Yapım::PY3);
    c.setting("PY4", &Yol_Yapım::PY4);
    c.setting("YOL1", &Yol_Yapım::YOL1);
    c.setting("YOL2", &Yol_Yapım::YOL2);
    c.setting("YOL3", &Yol_Yapım::YOL3);
    c.setting("YOL4", &Yol_Yapım::YOL4);
    c.setting("YOL5", &Yol_Yapım::YOL5);
    c.setting("YOL6", &Yol_Yapım::YOL6);
    c.setting("Çpz1", &Yol_Yapım::Çpz1);
    c.setting("Çpz2", &Yol_Yapım::Çpz2);
    c.setting("Full1", &Yol_Yapım::Full1);
    c.setting("Full11", &Yol_Yapım::Full11);
    c.setting("Full12", &Yol_Yapım::Full12);
    c.setting("Full13", &Yol_Yapım::Full13);
    c.setting("Full14", &Yol_Yapım::Full14);
    c.setting("Full15", &Yol_Yapım::Full15);
    c.setting("Full16", &Yol_Yapım::Full16);
    c.setting("Full17", &Yol_Yapım::Full17);
    c.setting("Full18", &Yol_Yapım::Full18);
    c.setting("Full19", &Yol_Yapım::Full19);
    c.setting("Full110", &Yol_Yapım::Full110);
    c.setting("Full2", &Yol_Yapım::Full2);
    c.setting("Full21", &Yol_Yapım::Full21);
    c.setting("Full22", &Yol_Yapım::Full22);
    c.setting("Full23", &Yol_Yapım::Full23);
    c.setting("Full24", &Yol_Yapım::Full24);
    c.setting("Full25", &Yol_Yapım::Full25);
    c.setting("Full26", &Yol_Yapım::Full26);
    c.setting("Full27", &Yol_Yapım::Full27);
    c.setting("Full28", &Yol_Yapım::Full28);
    c.setting("Full29", &Yol_Yapım::Full29);
    c.setting("Full210", &Yol_Yapım::Full210);
    c.setting("Full3", &Yol_Yapım::Full3);
    c.setting("Full31", &Yol_Yapım::Full31);
    c.setting("Full32", &Yol_Yapım::Full32);
    c.setting("Full33", &Yol_Yapım::Full33);
    c.setting("Full34", &Yol_Yapım::Full34);
    c.setting("Full35", &Yol_Yapım::Full35);
    c.setting("Full36", &Yol_Yapım::Full36);
    c.setting("Full37", &Yol_Yapım::Full37);
    c.setting("Full38", &Yol_Yapım::Full38);
    c.setting("Full39", &Yol_Yapım::Full39);
    c.setting("Full310", &Yol_Yapım::Full310);
    c.setting("Full4", &Yol_Yapım::Full4);
    c.setting("Full41", &Yol_Yapım::Full41);
    c.setting("Full42", &Yol_Yapım::Full42);
    c.setting("Full43", &Yol_Yapım::Full43);
    c.setting("Full44", &Yol_Yapım::Full44);
    c.setting("Full45", &Yol_Yapım::Full45);
    c.setting("Full46", &Yol_Yapım::Full46);
    c.setting("Full47", &Yol_Yapım::Full47);
    c.setting("Full48", &Yol_Yapım::Full48);
    c.setting("Full49", &Yol_Yapım::Full49);
    c.setting("Full410", &Yol_Yapım::Full410);
    c.setting("Full5", &Yol_Yapım::Full5);
    c.setting("Full51", &Yol_Yapım::Full51);
    c.setting("Full52", &Yol_Yapım::Full52);
    c.setting("Full53", &Yol_Yapım::Full53);
    c.setting("Full54", &Yol_Yapım::Full54);
    c.setting("Full55", &Yol_Yapım::Full55);
    c.setting("Full56", &Yol_Yapım::Full56);
    c.setting("Full57", &Yol_Yapım::Full57);
    c.setting("Full58", &Yol_Yapım::Full58);
    c.setting("Full59", &Yol_Yapım::Full59);
    c.setting("Full510", &Yol_Yapım::Full510);
    c.setting("Füze1", &Yol_Yapım::Füze1);
    c.setting("Füze2", &Yol_Yapım::Füze2);
    c.setting("Füze3", &Yol_Yapım::Füze3);
    c.setting("Füze4", &Yol_Yapım::Füze4);
    c.setting("Füze5", &Yol_Yapım::Füze5);
    c.setting("Tank", &Yol_Yapım::Tank);
    c.setting("Tank1", &Yol_Yapım::Tank1);
    c.setting("Tank2", &Yol_Yapım::Tank2);
    c.setting("Tank3", &Yol_Yapım::Tank3);
    c.setting("Tank4", &Yol_Yapım::Tank4);
    c.setting("İtemler", &Yol_Yapım::İtemler);
    c.state("y", &Yol_Yapım::y).state("b", &Yol_Yapım::b).method("Yol_Yükle", &Yol_Yapım::Yol_Yükle);
}

namespace {

// The first letter of the object's name carries meaning here and in returnList, so renaming a
// segment in the scene can change both its placement and the list it returns to.
bool isPiece(const SceneObject& s) { return firstNameUnit(s) == u'P'; }

const Quat& standardRotation() {
    static const Quat q = eulerToQuat(Vec3(-90.0f, 0.0f, 90.0f));
    return q;
}

}  // namespace

// Compares object addresses, so two segments with equal names still count as different.
bool Yol_Yapım::queued(const SceneObject* s) const {
    return std::any_of(Yollar.begin(), Yollar.end(), [s](const Ref<SceneObject>& r) { return r.get() == s; });
}

// --- creation ---------------------------------------------------------------------------------

void Yol_Yapım::onCreate() {
    // Only the queue starts afresh; the other lists are appended to and keep whatever they already
    // hold.
    Yollar = List();
    // yolbos to yolbos6 stay out of this list because they start in the queue below. Listed here
    // as well, they could be drawn while still queued.
    for (Ref<SceneObject>* r : {&yolbos7,  &yolbos8,  &yolbos9,  &yolbos10, &yolbos11, &yolbos12, &yolbos13, &yolbos14,
                                &yolbos15, &yolbos16, &yolbos17, &yolbos18, &yolbos19, &yolbos20, &yolbos21, &yolbos23,
                                &yolbos24, &yolbos25, &yolbos26, &yolbos27, &yolbos28, &yolbos29, &yolbos30})
        BosYollar.push_back(*r);
    for (Ref<SceneObject>* r : {&PY1, &PY2, &PY3, &PY4}) Parçalar.push_back(*r);
    for (Ref<SceneObject>* r :
         {&YOL1,   &YOL2,   &YOL3,   &YOL4,   &YOL5,   &YOL6,   &Çpz1,   &Çpz2,    &Full11, &Full12,
          &Full13, &Full14, &Full15, &Full16, &Full17, &Full18, &Full19, &Full110, &Full21, &Full22,
          &Full23, &Full24, &Full25, &Full26, &Full27, &Full28, &Full29, &Full210, &Full31, &Full32,
          &Full33, &Full34, &Full35, &Full36, &Full37, &Full38, &Full39, &Full310, &Full41, &Full42,
          &Full43, &Full44, &Full45, &Full46, &Full47, &Full48, &Full49, &Full410, &Full51, &Full52,
          &Full53, &Full54, &Full55, &Full56, &Full57, &Full58, &Full59, &Full510})
        DoluYollar.push_back(*r);
    for (Ref<SceneObject>* r : {&Füze1, &Füze2, &Füze3, &Füze4, &Füze5}) Füzeler.push_back(*r);
    for (Ref<SceneObject>* r : {&Tank, &Tank1, &Tank2, &Tank3, &Tank4}) Tanklar.push_back(*r);
    // These seven take indexes 0 to 6, so yolbos6 is the first predecessor Yol_Isaret measures
    // from, and the first segment drawn below lands at index 7, the first one it places.
    for (Ref<SceneObject>* r : {&yolbos, &yolbos1, &yolbos2, &yolbos3, &yolbos4, &yolbos5, &yolbos6})
        Yollar.push_back(*r);
    // Three draws bring the queue from 7 to 10 when each finds room and a segment, two more than
    // Yol_Isaret needs. Starting from a counter of 0 they take from BosYollar, DoluYollar and
    // BosYollar, leaving it at 3.
    Yol_Yükle();
    Yol_Yükle();
    Yol_Yükle();
}

// --- draws ------------------------------------------------------------------------------------

// An empty list draws nothing and leaves the counter alone (the catalogue never runs dry in a run).
void Yol_Yapım::listDraw(List& list) {
    if (list.empty()) return;
    // The upper bound is exclusive, so a list of 4 gives an index from 0 to 3.
    const int32_t i = random().range(0, static_cast<int32_t>(list.size()));
    // The segment is copied to the queue before it is erased from its list. Leaving the list is
    // what keeps it from being drawn again before Yol_Isaret hands it back.
    Yollar.push_back(list[static_cast<size_t>(i)]);
    list.erase(list.begin() + i);
    yol_sayısı += 1;
}

void Yol_Yapım::Bosyol_Yükle() { listDraw(BosYollar); }
void Yol_Yapım::Doluyol_Yükle() { listDraw(DoluYollar); }

// Draws candidates until one is found in `list`. When none of the candidates is in the list (all of
// them queued) there is nothing to find: the call draws nothing, appends nothing and leaves the
// counter alone, instead of drawing for ever. Otherwise each draw succeeds with a chance of at least
// one in the number of candidates; the cap only guards against a generator that never hits.
void Yol_Yapım::memberDraw(List& list, const std::vector<SceneObject*>& candidates, bool counts) {
    auto indexIn = [&list](const SceneObject* s) -> int {
        // An unset candidate counts as absent; otherwise it would match an empty entry in the
        // list.
        if (!s) return -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == s) return static_cast<int>(i);
        return -1;
    };
    // This check also guarantees that the fallback at the draw cap finds something, so the loop
    // below ends.
    const bool any = std::any_of(candidates.begin(), candidates.end(), [&](SceneObject* s) { return indexIn(s) >= 0; });
    if (!any) return;
    for (int draw = 0;; ++draw) {
        const int32_t k = random().range(0, static_cast<int32_t>(candidates.size()));
        // Misses count too. If Füze4 alone is free and the draws give 0, 2 and 3, the counter
        // rises by 3 for one queued segment, which can flip the kind Yol_Yükle takes next.
        if (counts) yol_sayısı += 1;
        int at = indexIn(candidates[static_cast<size_t>(k)]);
        // On the last permitted draw a miss is replaced by the first candidate, in the order
        // given, that is still in the list.
        if (at < 0 && draw + 1 >= kMaxMemberDraws) {
            for (SceneObject* s : candidates)
                if ((at = indexIn(s)) >= 0) break;
        }
        if (at >= 0) {
            Yollar.push_back(list[static_cast<size_t>(at)]);
            list.erase(list.begin() + at);
            return;
        }
    }
}

void Yol_Yapım::Füze_Sec() {
    memberDraw(Füzeler, {Füze1.get(), Füze2.get(), Füze3.get(), Füze4.get(), Füze5.get()}, true);
}
void Yol_Yapım::Tank_Yükle() {
    // Tank draws leave the counter alone, so they affect neither the parity nor the multiples that
    // onFrame tests.
    memberDraw(Tanklar, {Tank.get(), Tank1.get(), Tank2.get(), Tank3.get(), Tank4.get()}, false);
}
void Yol_Yapım::Parça_Yükle() { memberDraw(Parçalar, {PY1.get(), PY2.get(), PY3.get(), PY4.get()}, true); }

void Yol_Yapım::Yol_Yükle() {
    // The limit is tested before drawing, so this path can fill the queue to kQueueRoom + 1. The
    // batches from onFrame do not pass through here and may go beyond it; hand-backs then shrink
    // the queue until there is room again.
    if (Yollar.size() > static_cast<size_t>(kQueueRoom)) return;
    // A successful draw adds 1 and so switches the kind for the next call. An empty list leaves
    // the counter as it was, and the next call tries the same list again.
    if (yol_sayısı & 1)
        Doluyol_Yükle();
    else
        Bosyol_Yükle();
}

// Queues up to eight segments. From a counter of 30 the six list draws lead to 36 and a free
// missile segment adds at least 1, so the batch moves the counter off the multiple that started
// it.
void Yol_Yapım::Füze_Yükle() {
    Bosyol_Yükle();
    Doluyol_Yükle();
    for (int i = 0; i < 4; ++i) Bosyol_Yükle();
    Füze_Sec();
    Tank_Yükle();
}

// --- the schedule -----------------------------------------------------------------------------

void Yol_Yapım::onFrame() {
    // The draws on either side put a segment from BosYollar before and after the items and move
    // the counter on, from 100 to 102. The items segment itself is not counted, and the queue test
    // keeps it from being queued twice.
    if (yol_sayısı % 100 == 0 && !queued(İtemler.get())) {
        Bosyol_Yükle();
        Yollar.push_back(İtemler);
        Bosyol_Yükle();
    }
    // This tests the counter as the block above left it. At 300 with the items not yet queued, it
    // is already 302 here, so neither this batch nor the next one runs.
    if (yol_sayısı % 30 == 0) Füze_Yükle();
    // From 15, one draw for the piece and one from BosYollar give 17. Should no piece be free, the
    // second draw still moves the counter off the multiple.
    if (yol_sayısı % 15 == 0) {
        Parça_Yükle();
        Bosyol_Yükle();
    }
}

// --- hand-back and placement ------------------------------------------------------------------

Yol_Yapım::List* Yol_Yapım::returnList(const SceneObject& g) {
    switch (firstNameUnit(g)) {
        case u'x':
            return &BosYollar;
        case u'F':
            return &Füzeler;
        case u'T':
            return &Tanklar;
        case u'P':
            return &Parçalar;
        case u'\u0130':
            // It belongs to no list, since onFrame queues it directly from İtemler.
            return nullptr;  // İ: the items segment
        default:
            return &DoluYollar;
    }
}

void Yol_Yapım::Yol_Isaret(SceneObject& g) {
    // Thrown before anything is changed, so the lists and the queue stay as they were.
    if (Yollar.size() < 8)
        throw MissingReference("Yol_Isaret needs 8 queued segments, the road queue holds " +
                               std::to_string(Yollar.size()));
    // Handed back before the draw at the end, so this same segment may be picked again at once.
    if (List* list = returnList(g)) list->push_back(&g);

    // odak keeps its own reference to the segment placed last, which stays valid after the queue
    // shifts below.
    odak = Yollar[7];
    SceneObject& next = *odak;
    SceneObject& pred = *Yollar[6];
    const float x6 = pred.position().x;
    const bool nextPiece = isPiece(next), predPiece = isPiece(pred);
    // The road grows toward negative x. With spacing S and piece offset O, a standard segment at 0
    // is followed by a piece at -(S + O) and then a standard segment at -(S + 2O). Pieces also
    // have their own height, depth and rotation. Activation comes last, so a segment does not
    // appear at its old position.
    if (!nextPiece && !predPiece) {
        next.setPosition(Vec3(x6 + -kSpacing, kStandardY, kStandardZ));
        next.setRotation(standardRotation());
        next.setActive(true);
    } else if (nextPiece && !predPiece) {
        const float x = (x6 + -kSpacing) + -kPieceOffset;
        next.setPosition(Vec3(x, kPieceY, kPieceZ));
        next.setRotation(identityQuat());
        next.setActive(true);
    } else if (!nextPiece && predPiece) {
        next.setPosition(Vec3(x6 + -kPieceOffset, kStandardY, kStandardZ));
        next.setRotation(standardRotation());
        next.setActive(true);
    }  // two pieces in a row: not laid out (the schedule never queues them so)

    // Must follow the placement, which relies on indexes 6 and 7. The shift makes the segment just
    // placed the new Yollar[6], the predecessor for the next call.
    Yollar.erase(Yollar.begin());
    Yol_Yükle();
}

// --- the second appending path ----------------------------------------------------------------

SceneObject* Yol_Yapım::emptyCycleSegment(int32_t i) const {
    const Ref<SceneObject>* cycle[] = {&yolbos,   &yolbos1,  &yolbos2,  &yolbos3,  &yolbos4,  &yolbos5,  &yolbos6,
                                       &yolbos7,  &yolbos8,  &yolbos9,  &yolbos10, &yolbos11, &yolbos12, &yolbos13,
                                       &yolbos14, &yolbos15, &yolbos16, &yolbos17, &yolbos18, &yolbos19, &yolbos20,
                                       &yolbos21, &yolbos22, &yolbos23, &yolbos24, &yolbos25, &yolbos26, &yolbos27,
                                       &yolbos28, &yolbos29, &yolbos30};
    // The bound matches the 31 entries above and has to change with them, as does the 31 in
    // boşyolüret. Negative indexes occur if b is negative, since the remainder keeps its sign.
    if (i < 0 || i > 30) return nullptr;
    return &cycle[i]->require();
}

void Yol_Yapım::boşyolüret() {
    // Walks the cycle in order and wraps: b = 30 gives yolbos30, b = 31 gives yolbos again.
    const int32_t i = b % 31;
    if (SceneObject* s = emptyCycleSegment(i); s && !queued(s)) Yollar.push_back(s);
    // Advances even when the segment was already queued, so the next call tries the following one
    // instead of sticking.
    b += 1;
}

void Yol_Yapım::yol_üret(int32_t snr) {
    yol_sayısı += 1;
    // Even counts take the next segment of the empty cycle, odd counts a random one from the table
    // below.
    if (yol_sayısı % 2 == 0) {
        boşyolüret();
        return;
    }
    // The upper bound is exclusive: 5 to 17 map to the 13 entries at 0 to 12, so 5 picks YOL1 and
    // 17 picks Full5. A change to the table needs a matching change here.
    y = random().range(5, 18);
    const Ref<SceneObject>* candidates[] = {&YOL1, &YOL2,  &YOL3,  &YOL4,  &YOL5,  &YOL6, &Çpz1,
                                            &Çpz2, &Full1, &Full2, &Full3, &Full4, &Full5};
    SceneObject& candidate = candidates[y - 5]->require();
    // A segment active in the scene is still in use and must not be queued again. The retry raises
    // the counter to an even number and so ends in boşyolüret: from 6, the count goes to 7, the
    // candidate is active, and the second call at 8 takes the cycle. The recursion therefore goes
    // one level deep.
    if (!candidate.activeInHierarchy())
        Yollar.push_back(&candidate);
    else
        yol_üret(snr);
}

}  // namespace zy::game
