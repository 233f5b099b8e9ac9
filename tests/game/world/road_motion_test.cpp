// Road scrolling and hand-back, and the road-line helpers (S key, pool laying, roadside copies).
#include "game/world/road_motion.h"

#include <gtest/gtest.h>

#include "game/road/generator.h"
#include "platform/foundation/input.h"
#include "tests/game/road/catalogue_fixture.h"

namespace zy::test {
namespace {

using game::Yol_Yapım;

// Checks road segments that scroll towards positive x and are handed back to the generator once
// they pass a threshold, and then a few helpers that place road objects. The generator keeps laid
// segments in Yollar, rearmost first, and spare pieces in Parçalar; a hand-back takes a segment
// out of the queue, switches it off and appends another ahead. Scrolling needs the run flag at
// exactly 1, whereas the removal check also works without it. The first letter of a segment's name
// decides its kind, and with it the pose, the threshold and the gap to its neighbours.
class RoadScrollTest : public GameTest {
protected:
    RoadScrollTest() : GameTest(kScreenFrame) {}
    void SetUp() override { load(catalogueObjects(true)); }
    Yol_Yapım& gen() { return get<Yol_Yapım>("Yol_yapım"); }
    size_t countIn(const Yol_Yapım::List& l, const SceneObject& s) {
        // Compares addresses and not names, so a segment listed twice by mistake shows up as 2.
        return static_cast<size_t>(std::count_if(l.begin(), l.end(), [&](auto& r) { return r.get() == &s; }));
    }
};

TEST_F(RoadScrollTest, segments_stand_still_and_keep_their_pose_while_the_run_flag_is_not_1) {
    SceneObject& s = obj("xyolbos2");
    s.setPosition(Vec3(-140, -10, 3));
    s.setRotation(eulerToQuat(Vec3(0, 30, 0)));
    // 2 is tried as well as 0, because a plain test for non-zero would let it scroll.
    for (int flag : {0, 2}) {
        setPref("Yürü", flag);
        frames(3, 0.02f);
        EXPECT_EQ(s.position(), Vec3(-140, -10, 3)) << flag;
        EXPECT_TRUE(sameRotation(s.rotation(), eulerToQuat(Vec3(0, 30, 0))));
    }
}

TEST_F(RoadScrollTest, a_run_scrolls_segments_by_75_per_second_and_pins_their_pose_by_kind) {
    setPref("Yürü", 1);
    struct Case {
        const char* name;
        float y, z;
        Vec3 euler;
    };
    // PY1 is a piece segment; a name with a lower-case p is a standard one.
    obj("Dolu_YOL1").setName("pdolu");
    // Both segments are switched on here so that they take part in the scroll.
    obj("PY1").setActive(true);
    obj("pdolu").setActive(true);
    const Case cases[] = {{"xyolbos3", -18.6f, -15.306f, {-90, 0, 90}},
                          {"PY1", -29.0f, -49.3f, {0, 0, 0}},
                          {"pdolu", -18.6f, -15.306f, {-90, 0, 90}}};
    for (const Case& c : cases) {
        // Height, depth and rotation are wrong on purpose: the step has to pin all three and may
        // keep only x.
        obj(c.name).setPosition(Vec3(-200, 5, 5));
        obj(c.name).setRotation(eulerToQuat(Vec3(10, 20, 30)));
    }
    engine.frame(0.02f);  // time scale 1 in this fixture: 0.02 s of game time
    for (const Case& c : cases) {
        const SceneObject& s = obj(c.name);
        // 75 units per second for 0.02 s is 1.5, so x goes from -200 to -198.5.
        EXPECT_FLOAT_EQ(s.position().x, -200.0f + 1.5f) << c.name;
        EXPECT_FLOAT_EQ(s.position().y, c.y) << c.name;
        EXPECT_FLOAT_EQ(s.position().z, c.z) << c.name;
        EXPECT_TRUE(sameRotation(s.rotation(), eulerToQuat(c.euler))) << c.name;
    }
}

TEST_F(RoadScrollTest, the_removal_thresholds_are_exclusive_70_and_34_7) {
    struct Case {
        const char* name;
        float x;
        bool handedBack;
    };
    // A value on the threshold stays and one just above it goes. The pxx rows show that a
    // lower-case p gets the limit of 70: at 34.8 it stays, where a piece would already be gone.
    const Case cases[] = {{"xyolbos", 70.0f, false}, {"xyolbos", 70.0001f, true}, {"PY1", 34.7f, false},
                          {"PY1", 34.7001f, true},   {"pxx", 34.8f, false},       {"pxx", 70.01f, true}};
    for (const Case& c : cases) {
        load(catalogueObjects(true));
        Yol_Yapım& g = gen();
        SceneObject* s = nullptr;
        if (std::string(c.name) == "PY1") {
            // A piece that is the rearmost laid segment.
            s = &obj("PY1");
            // A laid piece must not be listed as spare too, so it leaves Parçalar before it takes
            // the front place in the queue. The segment it replaces is switched off, as it is no
            // longer queued.
            g.Parçalar.erase(g.Parçalar.begin());
            g.Yollar[0] = s;
            obj("xyolbos").setActive(false);
            s->setActive(true);
        } else {
            s = g.Yollar[0].get();
            if (std::string(c.name) == "pxx") s->setName("pxx");
        }
        s->setPosition(Vec3(c.x, -18.6f, -15.306f));
        const size_t queued = g.Yollar.size();
        engine.frame(0.02f);  // one physics step; the run flag is 0, so nothing scrolls
        EXPECT_EQ(!s->activeSelf(), c.handedBack) << c.name << " at " << c.x;
        EXPECT_EQ(g.queued(s), !c.handedBack) << c.name << " at " << c.x;
        if (c.handedBack) {
            EXPECT_EQ(g.Yollar.size(), queued);  // one removed, one appended
            EXPECT_EQ(s->position().x, c.x);     // the hand-back leaves it where it was
        }
    }
}

TEST_F(RoadScrollTest, a_piece_far_past_both_thresholds_is_handed_back_once) {
    Yol_Yapım& g = gen();
    SceneObject& s = obj("PY3");
    g.Parçalar.erase(std::find_if(g.Parçalar.begin(), g.Parçalar.end(), [&](auto& r) { return r.get() == &s; }));
    g.Yollar[0] = &s;
    obj("xyolbos").setActive(false);
    s.setActive(true);
    // At 90 the piece is past 34.7 and past 70 in the same step, so two separate checks could each
    // hand it back.
    s.setPosition(Vec3(90, -29, -49.3f));
    const std::string seventh = g.Yollar[7]->name(), eighth = g.Yollar[8]->name();
    engine.frame(0.02f);
    EXPECT_FALSE(s.activeSelf());
    EXPECT_EQ(countIn(g.Parçalar, s), 1u);
    // One pass shifts the queue by one place, so the former entry 7 is now at 6. A second pass
    // would have put entry 8 there.
    EXPECT_EQ(g.Yollar[6]->name(), seventh);  // the queue moved by one pass, not two
    EXPECT_EQ(g.Yollar[7]->name(), eighth);
}

TEST_F(RoadScrollTest, a_segment_start_writes_yol_and_onay_and_finds_the_generator) {
    EXPECT_EQ(prefInt("YOL"), 0);
    EXPECT_EQ(prefInt("Onay"), 1);
    EXPECT_EQ(get<game::Yol_Yokol>("xyolbos").YY.get(), &obj("Yol_yapım"));
    setPref("YOL", 5);
    obj("xyolbos9").setActive(true);  // first start of an inactive segment
    // Zero seconds let the segment start without any scrolling. The 5 written above must be back
    // at 0, since each first start writes YOL again.
    frames(1, 0.0f);
    EXPECT_EQ(prefInt("YOL"), 0);
}

TEST_F(RoadScrollTest, a_long_run_keeps_seven_segments_laid_end_to_end) {
    setPref("Yürü", 1);
    Yol_Yapım& g = gen();
    int passes = 0;
    const SceneObject* rear = g.Yollar[0].get();
    for (int f = 0; f < 3000; ++f) {
        engine.frame(1.0f / 60.0f);
        // A new segment at the front means that the old one was handed back, which counts as one
        // pass.
        if (g.Yollar[0].get() != rear) {
            ++passes;
            rear = g.Yollar[0].get();
        }
        for (int i = 0; i < 6; ++i) {
            const SceneObject& a = *g.Yollar[static_cast<size_t>(i)];
            const SceneObject& b = *g.Yollar[static_cast<size_t>(i) + 1];
            const bool pa = a.name()[0] == 'P', pb = b.name()[0] == 'P';
            // The gap depends on both neighbours, and the one ahead is looked at first. A piece
            // between two standard segments takes 105.3 before it and 35.3 after it, 140.6
            // together, close to two normal pitches of 70.
            const float gap = pb ? 105.3f : pa ? 35.3f : 70.0f;
            ASSERT_NEAR(a.position().x - b.position().x, gap, 0.01f)
                << "frame " << f << " " << a.name() << " " << b.name();
            ASSERT_TRUE(a.activeSelf());
        }
    }
    // 3000 frames are 50 s and scroll 3750 units, which is about 53 pitches of 70, so more than 40
    // passes leave some room.
    EXPECT_GT(passes, 40);
}

TEST_F(RoadScrollTest, the_s_key_moves_its_object_630_further_ahead_per_press) {
    load({withScript(object("Ins"), "INSYOLYAP", {{"g", "@g"}}),
          object("G", {{"id", "g"}, {"rotation", {10, 20, 30}}})});
    for (int press = 1; press <= 3; ++press) {
        engine.services().input.setKey(Key::S, true);
        frames(3);  // held: moves once
        // One frame with the key up is needed, or the next press would not count as a new one.
        engine.services().input.setKey(Key::S, false);
        frames(1);
        EXPECT_TRUE(near3(obj("G").position(), Vec3(-630.0f * press, -18.6f, -15.306f))) << press;
        EXPECT_TRUE(sameRotation(obj("G").rotation(), identityQuat()));
    }
}

TEST_F(RoadScrollTest, orjyol_lays_pool_objects_at_a_pitch_of_70) {
    load({object("Şablon", {{"id", "t"}, {"active", false}}),
          withScript(object("Orj", {{"id", "orj"},
                                    {"components",
                                     {{{"type", "ObjectPool"}, {"prefab", "@t"}, {"size", 2}, {"grow", true}}}}}),
                     "OrjYol", {{"pool", "@orj"}})});
    auto& orj = get<game::OrjYol>("Orj");
    // The pool starts with two objects, so the third call makes it grow. The three land at x 0,
    // -70 and -140.
    for (int i = 0; i < 3; ++i) orj.üret();
    const auto& members = obj("Orj").get<ObjectPool>()->members();
    ASSERT_EQ(members.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near3(members[static_cast<size_t>(i)]->position(), Vec3(-70.0f * i, -18.6f, -15.306f))) << i;
        EXPECT_TRUE(members[static_cast<size_t>(i)]->activeSelf());
    }
}

TEST_F(RoadScrollTest, a_pool_that_cannot_supply_still_counts_up) {
    load({object("Şablon", {{"id", "t"}, {"active", false}}),
          withScript(
              object("Orj", {{"id", "orj"}, {"components", {{{"type", "ObjectPool"}, {"prefab", "@t"}, {"size", 1}}}}}),
              "OrjYol", {{"pool", "@orj"}})});
    auto& orj = get<game::OrjYol>("Orj");
    for (int i = 0; i < 3; ++i) orj.üret();
    // Without growth the single member is all there is, yet each of the three calls raises the
    // counter, so the counter says nothing about how many objects were laid.
    EXPECT_EQ(orj.yol_sayısı, 3);
    EXPECT_EQ(obj("Orj").get<ObjectPool>()->members().size(), 1u);
}

TEST_F(RoadScrollTest, kenarüret_tags_its_copies_from_kenarsol6_on) {
    load({object("Kenar", {{"id", "k"}, {"components", {{{"type", "SpriteRenderer"}}}}}),
          withScript(object("Yapıcı"), "Kenar_Yap", {{"Sr", "@k"}})});
    auto& k = get<game::Kenar_Yap>("Yapıcı");
    k.Kenarüret();
    k.Kenarüret();
    std::vector<std::string> tags;
    for (SceneObject* o : engine.scene().objects())
        if (o->name() == "Kenar" && o != &obj("Kenar")) {
            tags.push_back(o->tag());
            // Both copies get the same fixed place; only their tags tell them apart.
            EXPECT_TRUE(near3(o->position(), Vec3(-4000, -106, -273)));
        }
    EXPECT_EQ(tags, (std::vector<std::string>{"kenarsol6", "kenarsol7"}));
}

}  // namespace
}  // namespace zy::test
