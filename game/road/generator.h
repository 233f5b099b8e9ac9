// Yol_Yapım: the road generator on "Yol_yapım". It owns the catalogue of road segments (one list
// per kind), the road queue `Yollar` and the schedule that fills it, hands passed segments back to
// their lists and lays the next queued segment out ahead of the foremost one.
//
// Segments are scene objects that circulate; nothing here creates or destroys one. Scrolling and
// the detection of a passed segment live with the segments (YolHız, Yol_Yokol).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/registry.h"

namespace zy::game {

struct Yol_Yapım : Script {
    using List = std::vector<Ref<SceneObject>>;

    // Placement of the two kinds of segment (world pose of the segment's root).
    static constexpr float kStandardY = -18.6f;
    static constexpr float kStandardZ = -15.306f;
    static constexpr float kPieceY = -33.0f;
    static constexpr float kPieceZ = -49.3f;
    static constexpr float kSpacing = 70.0f;      // standard segments, end to end
    static constexpr float kPieceOffset = 35.3f;  // extra room around a piece segment
    static constexpr int32_t kQueueRoom = 9;      // Yol_Yükle appends while the queue holds 9 or fewer
    // A member draw gives up after this many rejected draws and takes the first member left in its
    // list (it only gets there when the list lacks most candidates; see memberDraw).
    static constexpr int kMaxMemberDraws = 1000;

    // Settings from the scene and run state (describe() names them for the loader and the probes).
    List Yollar;  // the road queue, in road order; Yollar[0..6] are laid, Yollar[7] is next
    List BosYollar, DoluYollar, Tanklar, Füzeler, Parçalar;  // catalogue lists
    Ref<SceneObject> odak;                                   // the segment laid out last
    int32_t yol_sayısı = 0;                                  // schedule counter
    Ref<SceneObject> yolbos, yolbos1, yolbos2, yolbos3, yolbos4, yolbos5, yolbos6, yolbos7, yolbos8, yolbos9, yolbos10;
    Ref<SceneObject> yolbos11, yolbos12, yolbos13, yolbos14, yolbos15, yolbos16, yolbos17, yolbos18, yolbos19, yolbos20;
    Ref<SceneObject> yolbos21, yolbos22, yolbos23, yolbos24, yolbos25, yolbos26, yolbos27, yolbos28, yolbos29, yolbos30;
    Ref<SceneObject> PY1, PY2, PY3, PY4;
    Ref<SceneObject> YOL1, YOL2, YOL3, YOL4, YOL5, YOL6, Çpz1, Çpz2;
    Ref<SceneObject> Full1, Full11, Full12, Full13, Full14, Full15, Full16, Full17, Full18, Full19, Full110;
    Ref<SceneObject> Full2, Full21, Full22, Full23, Full24, Full25, Full26, Full27, Full28, Full29, Full210;
    Ref<SceneObject> Full3, Full31, Full32, Full33, Full34, Full35, Full36, Full37, Full38, Full39, Full310;
    Ref<SceneObject> Full4, Full41, Full42, Full43, Full44, Full45, Full46, Full47, Full48, Full49, Full410;
    Ref<SceneObject> Full5, Full51, Full52, Full53, Full54, Full55, Full56, Full57, Full58, Full59, Full510;
    Ref<SceneObject> Füze1, Füze2, Füze3, Füze4, Füze5;
    Ref<SceneObject> Tank, Tank1, Tank2, Tank3, Tank4;
    Ref<SceneObject> İtemler;
    int32_t y = 0;  // last index drawn by yol_üret (private)
    int32_t b = 7;  // position in the empty-segment cycle of boşyolüret (private)

    static void describe(ClassBuilder<Yol_Yapım>& c);

    void onCreate() override;  // sorting and the first fill
    void onFrame() override;   // the 100 / 30 / 15 schedule

    void Yol_Yükle();                 // one segment by the counter's parity, if the queue has room
    void Yol_Isaret(SceneObject& g);  // g has passed: hand it back, lay the next one out
    void yol_üret(int32_t snr);       // second appending path (nothing calls it)

    // The catalogue list a passed segment returns to, by the first character of its name;
    // nullptr for the items segment.
    List* returnList(const SceneObject& g);
    bool queued(const SceneObject* s) const;

private:
    void Bosyol_Yükle();
    void Doluyol_Yükle();
    void Füze_Sec();
    void Tank_Yükle();
    void Parça_Yükle();
    void Füze_Yükle();
    void boşyolüret();
    void listDraw(List& list);
    void memberDraw(List& list, const std::vector<SceneObject*>& candidates, bool counts);
    SceneObject* emptyCycleSegment(int32_t i) const;
};

}  // namespace zy::game
