// The shipped scene: what the scripts and the simulator rely on, the road geometry, and long
// runs in which the generator keeps its invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/audio/sounds.h"
#include "game/camera/follow_camera.h"
#include "game/hud/gauges.h"
#include "game/road/generator.h"
#include "game/road/segment_name.h"
#include "game/vehicle/vehicle.h"
#include "game/world/road_motion.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

using game::Yol_Yapım;

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

struct Box {
    Vec3 lo{1e30f}, hi{-1e30f};
};

// World bounds of a collider (its box through the whole transform chain).
Box worldBox(const BoxCollider& c) {
    Box b;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = c.center() + 0.5f * c.size() * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const Vec3 w = c.object().toWorld(corner);
        b.lo = glm::min(b.lo, w);
        b.hi = glm::max(b.hi, w);
    }
    return b;
}

// The road surface of a segment: the union of its floor colliders. Every one of them must have its
// top at the ride height exactly: a step would catch the vehicle.
Box surface(const SceneObject& seg) {
    Box b;
    std::vector<const SceneObject*> todo{&seg};
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        for (auto* ch : o->children()) todo.push_back(ch);
        // The road floor: "Zemin" on standard segments; the tiles and the solid strip on a piece segment.
        const std::string& n = o->name();
        if (n.rfind("Zemin", 0) != 0 && n.rfind("Parça", 0) != 0 && n.rfind("Sağlam", 0) != 0) continue;
        std::vector<BoxCollider*> cs;
        o->getAll(cs);
        for (auto* c : cs) {
            if (c->isTrigger()) continue;
            const Box w = worldBox(*c);
            EXPECT_NEAR(w.hi.y, -39.71f, 1e-4f) << seg.name() << "/" << o->name();
            b.lo = glm::min(b.lo, w.lo);
            b.hi = glm::max(b.hi, w.hi);
        }
    }
    return b;
}

class MainSceneTest : public GameTest {
protected:
    MainSceneTest() : GameTest(kScreenFrame) {}
    void SetUp() override { engine.loadSceneFile(kScene); }
    Yol_Yapım& gen() { return get<Yol_Yapım>("Yol_yapım"); }
    std::vector<SceneObject*> segments() {
        std::vector<SceneObject*> out;
        for (auto& f : gen().classInfo().fields()) {
            static const std::set<std::string> notSegments = {
                "Yollar", "BosYollar", "DoluYollar", "Tanklar", "Füzeler", "Parçalar", "odak", "yol_sayısı", "y", "b"};
            if (notSegments.count(f->name())) continue;
            SceneObject* s = engine.scene().find(f->print(gen()));
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(MainSceneTest, the_generator_holds_109_segments_named_by_their_kind_each_scrolling_and_removable) {
    const auto segs = segments();
    ASSERT_EQ(segs.size(), 109u);
    std::set<SceneObject*> distinct(segs.begin(), segs.end());
    EXPECT_EQ(distinct.size(), 109u);
    for (SceneObject* s : segs) {
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->get<game::YolHız>(), nullptr) << s->name();
        EXPECT_NE(s->get<game::Yol_Yokol>(), nullptr) << s->name();
    }
    Yol_Yapım& g = gen();
    auto all = [](const Yol_Yapım::List& l, auto pred) {
        return std::all_of(l.begin(), l.end(), [&](auto& r) { return pred(game::firstNameUnit(*r)); });
    };
    EXPECT_TRUE(all(g.BosYollar, [](char16_t c) { return c == u'x'; }));
    EXPECT_TRUE(all(g.Füzeler, [](char16_t c) { return c == u'F'; }));
    EXPECT_TRUE(all(g.Tanklar, [](char16_t c) { return c == u'T'; }));
    EXPECT_TRUE(all(g.Parçalar, [](char16_t c) { return c == u'P'; }));
    EXPECT_TRUE(all(g.DoluYollar,
                    [](char16_t c) { return c != u'x' && c != u'F' && c != u'T' && c != u'P' && c != u'\u0130'; }));
    EXPECT_EQ(game::firstNameUnit(*g.İtemler), u'\u0130');
    for (auto* s : {g.yolbos22.get(), g.Full1.get(), g.Full2.get(), g.Full3.get(), g.Full4.get(), g.Full5.get()})
        EXPECT_EQ(game::firstNameUnit(*s) == u'x', s == g.yolbos22.get()) << s->name();
    // After creation: 21 + 57 + 5 + 5 + 4 in the lists and 10 queued (7 laid, then x, full, x).
    EXPECT_EQ(g.BosYollar.size(), 21u);
    EXPECT_EQ(g.DoluYollar.size(), 57u);
    EXPECT_EQ(g.Yollar.size(), 10u);
}

TEST_F(MainSceneTest, only_the_seven_start_segments_are_active_laid_from_0_to_minus_420) {
    Yol_Yapım& g = gen();
    const SceneObject* start[] = {g.yolbos.get(),  g.yolbos1.get(), g.yolbos2.get(), g.yolbos3.get(),
                                  g.yolbos4.get(), g.yolbos5.get(), g.yolbos6.get()};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(start[i]->activeSelf());
        EXPECT_TRUE(near3(start[i]->position(), Vec3(-70.0f * i, -18.6f, -15.306f))) << i;
        EXPECT_TRUE(sameRotation(start[i]->rotation(), eulerToQuat(Vec3(-90, 0, 90))));
    }
    int active = 0;
    for (SceneObject* s : segments()) active += s->activeSelf();
    EXPECT_EQ(active, 7);
}

TEST_F(MainSceneTest, the_vehicle_rests_on_the_road_and_the_segments_join_without_gaps_or_steps) {
    SceneObject& tank = obj("tankfbx");
    const BoxCollider& vc = *tank.get<BoxCollider>();
    EXPECT_EQ(vc.friction(), 0.0f);
    EXPECT_FALSE(vc.isTrigger());
    const Box v = worldBox(vc);
    EXPECT_NEAR(v.lo.y, -39.71f, 1e-4f);  // ride height: the collider's bottom

    Yol_Yapım& g = gen();
    SceneObject& a = *g.yolbos7;  // standard at X
    SceneObject& p = *g.PY1;      // piece after it
    SceneObject& b = *g.yolbos8;  // standard after the piece
    SceneObject& d = *g.YOL1;     // full segment after b
    const float X = -349.0f;
    const Quat std = eulerToQuat(Vec3(-90, 0, 90));
    a.setPosition(Vec3(X, -18.6f, -15.306f)), a.setRotation(std);
    const float px = (X + -70.0f) + -35.3f;
    p.setPosition(Vec3(px, -29.0f, -49.3f)), p.setRotation(identityQuat());  // its run height
    b.setPosition(Vec3(px + -35.3f, -18.6f, -15.306f)), b.setRotation(std);
    d.setPosition(Vec3(px + -35.3f + -70.0f, -18.6f, -15.306f)), d.setRotation(std);
    const Box sa = surface(a), sp = surface(p), sb = surface(b), sd = surface(d);
    for (const Box* s : {&sa, &sp, &sb, &sd}) {
        EXPECT_NEAR(s->hi.y, -39.71f, 1e-4f);                // no steps
        EXPECT_LE(s->lo.z, -62.0f - (v.hi.z - v.lo.z) / 2);  // the whole lateral range is road
        EXPECT_GE(s->hi.z, 33.0f + (v.hi.z - v.lo.z) / 2);
    }
    EXPECT_NEAR(sa.hi.x - sa.lo.x, 70.0f, 1e-3f);
    EXPECT_NEAR(sp.hi.x - sp.lo.x, 70.6f, 1e-3f);
    EXPECT_NEAR(sa.lo.x, sp.hi.x, 1e-3f);  // no gaps
    EXPECT_NEAR(sp.lo.x, sb.hi.x, 1e-3f);
    EXPECT_NEAR(sb.lo.x, sd.hi.x, 1e-3f);
    // The start layout: the vehicle at x = -61 stands on road.
    const Box s1 = surface(*g.yolbos1);
    EXPECT_LT(s1.lo.x, v.lo.x);
    EXPECT_GT(s1.hi.x, v.hi.x);
}

TEST_F(MainSceneTest, the_names_and_parts_the_game_and_the_simulator_rely_on_are_there) {
    SceneObject& tank = obj("tankfbx");
    EXPECT_EQ(tank.tag(), "Tank");
    EXPECT_NE(tank.get<RigidBody>(), nullptr);
    EXPECT_NE(tank.get<game::SürüsYap>(), nullptr);
    SceneObject& shield = obj("Koruma Kalkanı");
    EXPECT_TRUE(shield.activeInHierarchy());
    EXPECT_EQ(shield.localScale(), Vec3(0));
    EXPECT_NE(obj("HUD").get<game::Göstergeler>(), nullptr);
    EXPECT_NE(obj("HUD").get<Canvas>(), nullptr);
    EXPECT_NE(obj("Sesler").get<game::Sesler>(), nullptr);
    EXPECT_NE(obj("Sesler").get<AudioSource>(), nullptr);
    EXPECT_NE(obj("Camera").get<game::Kamera_Sürüş>(), nullptr);
    EXPECT_NE(obj("Camera").get<Camera>(), nullptr);
    EXPECT_NE(obj("Results").get<Canvas>(), nullptr);
    EXPECT_FALSE(obj("Results").get<Canvas>()->enabled());
    EXPECT_EQ(obj("Start").get<Button>()->method, "MarşaBas");
    for (const char* b : {"Sag", "Sol"}) {
        const Button& btn = *obj(b).get<Button>();
        EXPECT_GE(btn.rect.size.x, 160.0f) << b;  // thumb-sized on a phone
        EXPECT_EQ(btn.rect.anchor.y, 0.0f) << b;  // lower corners
        EXPECT_EQ(btn.rect.anchor.x, std::string(b) == "Sag" ? 1.0f : 0.0f) << b;
    }
    bool light = false, ambience = false;
    for (SceneObject* o : engine.scene().objects()) {
        light = light || o->get<Light>();
        if (o->get<game::Ambiyans_Kapat>()) {
            const AudioSource& as = *o->get<game::Ambiyans_Kapat>()->As;
            ambience = as.playOnAwake && as.loop && as.isPlaying();
        }
    }
    EXPECT_TRUE(light);
    EXPECT_TRUE(ambience);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MainSceneTest, the_starter_outlasts_the_switch_at_the_highest_pitch_a_run_reaches) {
    const RigidBody& body = *obj("tankfbx").get<RigidBody>();
    const auto& car = get<game::SürüsYap>("tankfbx");
    const float topSpeed = car.hız / (body.mass() * body.drag());
    const float maxPitch = 1.0f + topSpeed / 60.0f * 0.5f + 0.5f;
    const auto& s = get<game::Sesler>("Sesler");
    EXPECT_GE(s.Marş->length(), 16.469f * maxPitch) << "top speed " << topSpeed;
    EXPECT_GT(topSpeed, 40.0f);  // steering crosses the road briskly
    EXPECT_LT(topSpeed, 150.0f);
}

// Ten minutes at 60 frames per second in shield mode: the run never ends, and after every frame
// the queue holds each segment at most once and at most 18 entries, its first seven are laid end
// to end and are the only active catalogue segments, and every segment is in its list or queued.
TEST_F(MainSceneTest, a_ten_minute_shield_run_keeps_the_road_queue_sound) {
    setPref("Koruma", 1);
    engine.services().ui.controls().click(obj("Start"));
    Yol_Yapım& g = gen();
    const auto segs = segments();
    std::map<char, int> laidKinds;
    const SceneObject* rear = nullptr;
    int passes = 0;
    for (int f = 0; f < 36000; ++f) {
        engine.frame(1.0f / 60.0f);
        ASSERT_LE(g.Yollar.size(), 18u) << "frame " << f;
        ASSERT_GE(g.Yollar.size(), 8u) << "frame " << f;
        std::set<const SceneObject*> queued;
        for (auto& r : g.Yollar)
            ASSERT_TRUE(queued.insert(r.get()).second) << "frame " << f << ": " << r->name() << " twice";
        for (int i = 0; i < 6; ++i) {
            const SceneObject& a = *g.Yollar[static_cast<size_t>(i)];
            const SceneObject& b = *g.Yollar[static_cast<size_t>(i) + 1];
            const float gap = game::firstNameUnit(b) == u'P' ? 105.3f : game::firstNameUnit(a) == u'P' ? 35.3f : 70.0f;
            ASSERT_NEAR(a.position().x - b.position().x, gap, 0.05f)
                << "frame " << f << ": " << a.name() << " / " << b.name();
        }
        for (SceneObject* s : segs) {
            const auto at = std::find_if(g.Yollar.begin(), g.Yollar.end(), [s](auto& r) { return r.get() == s; });
            const bool laid = at != g.Yollar.end() && at - g.Yollar.begin() < 7;
            ASSERT_EQ(s->activeSelf(), laid) << "frame " << f << ": " << s->name();
            if (laid) continue;
            if (at == g.Yollar.end() && s != g.İtemler.get() && s != g.yolbos22.get() &&
                s->name().rfind("Dolu_Full", 0) != 0) {
                // Not queued: then in its list (the five extra full segments and yolbos22 stay out).
                auto* list = g.returnList(*s);
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(std::any_of(list->begin(), list->end(), [s](auto& r) { return r.get() == s; }))
                    << s->name();
            }
        }
        if (g.Yollar[0].get() != rear) {
            rear = g.Yollar[0].get();
            ++passes;
            char k = static_cast<char>(game::firstNameUnit(*rear) < 128 ? game::firstNameUnit(*rear) : 'I');
            laidKinds[k == 'x' || k == 'F' || k == 'T' || k == 'P' || k == 'I' ? k : 'D']++;
        }
    }
    EXPECT_EQ(prefInt("Yürü"), 1);
    EXPECT_GE(engine.services().time.timeScale(), 1.25f);
    EXPECT_GT(passes, 700);
    for (char k : {'x', 'D', 'F', 'T', 'P', 'I'}) EXPECT_GT(laidKinds[k], 0) << k;
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace zy::test
