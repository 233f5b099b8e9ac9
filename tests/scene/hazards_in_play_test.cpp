// The shipped scene in play: hazards as the road brings them, pass after pass. Enemy tanks are
// armed again on every pass of their segment; every explosion on the road sounds, those of the
// barrels and rockets the vehicle runs into included; the K developer key shows a piece segment's
// wreck view while it is on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/hazards/explosions.h"
#include "game/hazards/tanks.h"
#include "game/vehicle/vehicle.h"
#include "game/world/collapse.h"
#include "platform/audio/audio.h"
#include "platform/foundation/input.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

class HazardsInPlayTest : public GameTest {
protected:
    HazardsInPlayTest() : GameTest(kScreenFrame) {}
    void SetUp() override { engine.loadSceneFile(kScene); }
    // A shield-mode run at full speed: nothing ends it, ramming included.
    void startShieldRun() {
        setPref("Koruma", 1);
        engine.services().ui.controls().click(obj("Start"));
    }
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (SceneObject* o : engine.scene().objects())
            if (T* s = o->get<T>()) out.push_back(s);
        return out;
    }
};

// Every enemy tank of every tank segment in the catalogue: each pass, a missile is put on it as soon
// as its segment is laid (the vehicle rams some first), and by the time the segment is handed back
// the tank must be armed again. Two checked passes of every tank at least.
TEST_F(HazardsInPlayTest, every_enemy_tank_is_armed_again_before_its_segment_leaves_the_road_on_every_pass) {
    startShieldRun();
    const SceneObject& missile = obj("Füze Şablonu");
    struct Watch {
        bool shot = false, destroyed = false;
        int passes = 0;
    };
    std::map<game::Tank_Patla*, Watch> tanks;
    for (game::Tank_Patla* t : all<game::Tank_Patla>()) tanks[t];
    ASSERT_EQ(tanks.size(), 10u) << "the five tank layouts hold 10 tanks";
    std::map<const SceneObject*, bool> wasOnRoad;
    std::set<std::string> unarmed;
    auto dxOf = [](const game::Tank_Patla& t) {  // along the road from its segment's root
        return std::lround(t.object().position().x - t.object().parent()->position().x);
    };
    auto covered = [&] {
        for (auto& [t, w] : tanks)
            if (w.passes < 2) return false;
        return true;
    };
    for (int f = 0; f < 60 * 60 * 30 && !covered(); ++f) {  // at most half an hour of play
        engine.frame(1.0f / 60.0f);
        for (auto& [t, w] : tanks) {
            SceneObject& tank = t->object();
            const SceneObject& segment = *tank.parent();
            const bool onRoad = segment.activeSelf();
            const BoxCollider& trigger = *tank.get<BoxCollider>();
            if (onRoad && !w.shot && trigger.enabled() && tank.position().x < -150.0f) {
                engine.services().scene.instantiate(missile, tank.position() + Vec3(0.0f, 4.5f, 0.0f), identityQuat());
                w.shot = true;
            }
            if (onRoad && !trigger.enabled()) w.destroyed = true;
            if (wasOnRoad[&segment] && !onRoad) {  // handed back this frame
                if (!trigger.enabled()) unarmed.insert(segment.name() + num(": the tank at dx ", dxOf(*t)));
                if (w.destroyed) ++w.passes;
                w = Watch{false, false, w.passes};
            }
        }
        for (auto& [t, w] : tanks) wasOnRoad[t->object().parent()] = t->object().parent()->activeSelf();
    }
    for (auto& [t, w] : tanks)
        EXPECT_GE(w.passes, 2) << t->object().parent()->name() << num(": the tank at dx ", dxOf(*t));
    EXPECT_TRUE(unarmed.empty()) << "left unarmed: " << testing::PrintToString(unarmed);
    EXPECT_EQ(prefInt("Yürü"), 1);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// A shield-mode run weaving across the road and firing now and then, so that the vehicle runs into
// barrels and rockets and its missiles into tanks, barrels and rockets. In every frame, each
// explosion seen (an explosion's particles played on an active object) and each barrel or rocket
// the vehicle meets must come with an explosion's sound started in that frame close by.
TEST_F(HazardsInPlayTest, every_explosion_seen_sounds_those_of_what_the_vehicle_runs_into_included) {
    startShieldRun();
    game::SürüsYap& vehicle = get<game::SürüsYap>("tankfbx");
    struct Burst {
        ParticleSystem* p;
        unsigned plays;
    };
    struct Sound {
        AudioSource* s;
        unsigned serial;
    };
    std::vector<Burst> bursts;
    std::vector<Sound> sounds;
    for (game::TraumaInducer* e : all<game::TraumaInducer>()) {
        std::vector<ParticleSystem*> ps;
        std::vector<SceneObject*> todo{&e->object()};
        while (!todo.empty()) {
            SceneObject* o = todo.back();
            todo.pop_back();
            o->getAll(ps);
            for (SceneObject* ch : o->children()) todo.push_back(ch);
        }
        for (ParticleSystem* p : ps) bursts.push_back({p, p->playCount()});
        sounds.push_back({&*e->AS, e->AS->playSerial()});
    }
    struct Hazard {
        SceneObject* o;
        bool barrel, shown;
    };
    std::vector<Hazard> hazards;
    for (SceneObject* o : engine.scene().objects())
        if (o->tag() == "varil" || o->tag() == "Roket")
            hazards.push_back(
                {o, o->tag() == "varil", o->tag() == "varil" ? o->get<MeshRenderer>()->enabled() : false});

    std::vector<Vec3> heard;
    auto soundNear = [&](Vec3 at) {
        return std::any_of(heard.begin(), heard.end(), [&](Vec3 h) { return distance(h, at) < 40.0f; });
    };
    std::vector<std::string> silent;
    int barrelHits = 0, rocketHits = 0, seen = 0;
    for (int f = 0; f < 60 * 60 * 5 && (barrelHits < 10 || rocketHits < 5); ++f) {
        const int phase = f % 150;  // weave: right, then left, then right...
        engine.services().input.setKey(Key::Right, phase < 75 && (f / 150) % 2 == 0);
        engine.services().input.setKey(Key::Left, phase < 75 && (f / 150) % 2 == 1);
        engine.services().input.setKey(Key::Space, f % 40 == 0);
        vehicle.Cephane = 5;
        engine.frame(1.0f / 60.0f);

        heard.clear();
        for (Sound& s : sounds) {
            if (s.s->playSerial() != s.serial) heard.push_back(s.s->object().position());
            s.serial = s.s->playSerial();
        }
        for (Burst& b : bursts) {
            if (b.p->playCount() != b.plays && b.p->object().activeInHierarchy()) {
                ++seen;
                if (!soundNear(b.p->object().position())) silent.push_back(num("explosion at frame ", f));
            }
            b.plays = b.p->playCount();
        }
        for (Hazard& h : hazards) {
            // The vehicle's touch hides a barrel's mesh, or takes a rocket out beside the vehicle.
            const bool shown = h.barrel ? h.o->get<MeshRenderer>()->enabled() : h.o->activeInHierarchy();
            const bool atVehicle = std::fabs(h.o->position().x - vehicle.object().position().x) < 30.0f;
            if (h.shown && !shown && atVehicle) {
                (h.barrel ? barrelHits : rocketHits)++;
                if (!soundNear(h.o->position()))
                    silent.push_back(num(h.barrel ? "barrel hit at frame " : "rocket hit at frame ", f));
            }
            h.shown = shown;
        }
    }
    EXPECT_GE(barrelHits, 10);
    EXPECT_GE(rocketHits, 5);
    EXPECT_GT(seen, barrelHits);
    EXPECT_TRUE(silent.empty()) << silent.size() << " silent, the first: " << silent.front();
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Each piece segment's look: its wreck view (the strip's marks and the sign gone, the wreck shown)
// or its normal one. K held while the segment comes down the road shows the wreck from its first
// frames on the road until it is handed back; the view stays for the rest of that pass once K is
// let go, and the segment comes back with its normal look on its next pass.
TEST_F(HazardsInPlayTest, holding_K_shows_a_piece_segments_wreck_view_while_it_is_on_the_road) {
    startShieldRun();
    const Vec3 wreck(20.45771f, 12.15156f, 10.0f);
    auto wrecked = [&](const game::Parça_Yol_Reset& k) {
        return k.g->localScale() == Vec3(0.0f) && k.p->localScale() == Vec3(0.0f) && near3(k.y->localScale(), wreck);
    };
    auto normal = [&](const game::Parça_Yol_Reset& k) {
        return k.g->localScale() == Vec3(1.0f) && k.p->localScale() == Vec3(47.0f, 50.0f, 85.0f) &&
               k.y->localScale() == Vec3(0.0f);
    };
    const std::vector<game::Parça_Yol_Reset*> keys = all<game::Parça_Yol_Reset>();
    ASSERT_EQ(keys.size(), 4u) << "one per piece segment";
    auto segmentOf = [](const game::Parça_Yol_Reset& k) -> SceneObject& { return *k.object().parent(); };
    // Waits for the next piece segment to be laid; returns its key switch.
    auto nextLaid = [&](const game::Parça_Yol_Reset* only) -> game::Parça_Yol_Reset* {
        std::map<const game::Parça_Yol_Reset*, bool> was;
        for (auto* k : keys) was[k] = segmentOf(*k).activeSelf();
        for (int f = 0; f < 60 * 60 * 10; ++f) {
            engine.frame(1.0f / 60.0f);
            for (auto* k : keys)
                if ((!only || k == only) && segmentOf(*k).activeSelf() && !was[k]) return k;
        }
        return nullptr;
    };
    game::Parça_Yol_Reset* k = nextLaid(nullptr);
    ASSERT_NE(k, nullptr);
    SceneObject& segment = segmentOf(*k);
    EXPECT_TRUE(normal(*k)) << "laid with its normal look";
    const float laidAt = segment.position().x;
    engine.services().input.setKey(Key::K, true);
    int held = 0, shown = 0, keptAfter = 0, after = 0;
    while (segment.activeSelf() && segment.position().x < -61.0f) {  // down the road to the vehicle
        engine.frame(1.0f / 60.0f);
        if (!segment.activeSelf() || segment.position().x <= laidAt + 12.0f) continue;
        ++held;
        shown += wrecked(*k);
    }
    engine.services().input.setKey(Key::K, false);
    while (segment.activeSelf()) {  // past the vehicle until it is handed back
        ++after;
        keptAfter += wrecked(*k);
        engine.frame(1.0f / 60.0f);
    }
    EXPECT_GT(held, 200);
    EXPECT_EQ(shown, held) << "frames with K held that show the wreck";
    EXPECT_GT(after, 50);
    EXPECT_EQ(keptAfter, after) << "frames after K was let go that keep it";
    ASSERT_EQ(nextLaid(k), k) << "the segment comes round again";
    int normalFrames = 0;
    for (int f = 0; f < 60; ++f) {
        normalFrames += normal(*k);
        engine.frame(1.0f / 60.0f);
    }
    EXPECT_EQ(normalFrames, 60) << "the next pass, K not held";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace zy::test
