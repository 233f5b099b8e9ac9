// Scenery movers: terrain moving with the road (Arazi_Hız), a wrapping backdrop (DagYuru), and
// characters drifting away while no run goes on (a1, a2, Karakter_Yokol). P1 only holds a speed.
#pragma once

#include <cstdint>

#include "platform/scene/registry.h"

namespace zy::game {

struct Arazi_Hız : Script {
    static void describe(ClassBuilder<Arazi_Hız>&) {}
    void onFrame() override;  // +x at 75 per second of scaled time, whatever the run flag
};

struct DagYuru : Script {
    static constexpr float kSpeed = 200.0f;
    static constexpr float kWrapX = 400.0f;  // sent back once beyond it
    static constexpr float kWrap = 5050.0f;  // by this distance
    static void describe(ClassBuilder<DagYuru>&) {}
    void onPhysicsStep() override;
};

struct a1 : Script {
    static void describe(ClassBuilder<a1>&) {}
    void onPhysicsStep() override;
};

struct a2 : Script {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // private; 1 on every step it moves
    static void describe(ClassBuilder<a2>& c);
    void onPhysicsStep() override;
};

struct Karakter_Yokol : Script {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // private; 1 at scene start
    static void describe(ClassBuilder<Karakter_Yokol>& c);
    void onSceneStart() override;
    void onPhysicsStep() override;
};

struct P1 : Script {
    int32_t hız = 50;  // private; no behaviour
    static void describe(ClassBuilder<P1>& c) { c.state("hız", &P1::hız); }
};

}  // namespace zy::game
