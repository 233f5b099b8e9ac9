// The road line: scrolling of every segment (YolHız), its hand-back once passed (Yol_Yokol), and
// three small helpers on the same line: INSYOLYAP (debug key S), OrjYol (laying from an object
// pool) and Kenar_Yap (tagged copies of a roadside sprite).
//
// Not here: the generator's queue and placement (Yol_Yapım), collapsing road pieces.
#pragma once

#include <cstdint>

#include "platform/render/components.h"
#include "platform/scene/registry.h"
#include "platform/services/object_pool.h"

namespace zy::game {

// Segment geometry while it scrolls, by kind (a name starting with "P" is a piece segment).
struct SegmentPose {
    static constexpr float kRoadSpeed = 75.0f;  // units per second of scaled time
    static constexpr float kStandardY = -18.6f;
    static constexpr float kStandardZ = -15.306f;
    static constexpr float kPieceY = -29.0f;
    static constexpr float kPieceZ = -49.3f;
    static constexpr float kStandardRemovalX = 70.0f;
    static constexpr float kPieceRemovalX = 34.7f;
    static const Quat& standardRotation();  // Euler (-90, 0, 90)
};

struct YolHız : Script {
    static void describe(ClassBuilder<YolHız>&) {}
    void onFrame() override;  // +x at the road speed while "Yürü" is 1; pins y, z and rotation
};

struct Yol_Yokol : Script {
    Ref<SceneObject> YY;  // "Yol_yapım", carrying Yol_Yapım (looked up at scene start)

    static void describe(ClassBuilder<Yol_Yokol>& c);
    void onSceneStart() override;
    void onPhysicsStep() override;  // hand-back beyond x 70 (34.7 for a piece segment)

private:
    void handBack();
};

struct INSYOLYAP : Script {
    Ref<SceneObject> g;  // object the S key moves far ahead
    int32_t y = 1;       // private counter

    static void describe(ClassBuilder<INSYOLYAP>& c);
    void onFrame() override;
};

struct OrjYol : Script {
    Ref<ObjectPool> pool;
    int32_t yol_sayısı = 0;  // segments laid so far (private)

    static void describe(ClassBuilder<OrjYol>& c);
    void üret();  // lays the pool's next object at x = -70 x yol_sayısı
};

struct Kenar_Yap : Script {
    Ref<SpriteRenderer> Sr;  // sprite part of the template object
    int32_t a = 5;           // private counter

    static void describe(ClassBuilder<Kenar_Yap>& c);
    void Kenarüret();  // a copy tagged "kenarsol<a+1>"
};

}  // namespace zy::game
