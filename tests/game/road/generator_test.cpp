// The road generator: catalogue, queue, schedule, hand-back and placement.
#include "game/road/generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/game/road/catalogue_fixture.h"

namespace zy::test {
namespace {

using game::Yol_Yapım;

class YolYapımTest : public GameTest {
protected:
    YolYapımTest() : GameTest(kScreenFrame) {}
    void SetUp() override { load(catalogueObjects()); }
    Yol_Yapım& gen() { return get<Yol_Yapım>("Yol_yapım"); }
    // A frame of the schedule seeing the counter at `count`.
    void scheduleAt(int32_t count) {
        gen().yol_sayısı = count;
        engine.frame(1.0f / 60.0f);
    }
    // Removes the first `n` members of a list and queues them, as draws would.
    void queueFrom(Yol_Yapım::List& list, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            gen().Yollar.push_back(list.front());
            list.erase(list.begin());
        }
    }
};

TEST_F(YolYapımTest, creation_sorts_the_catalogue_and_fills_the_queue_to_ten) {
    Yol_Yapım& g = gen();
    const auto q = names(g.Yollar);
    ASSERT_EQ(q.size(), 10u);
    EXPECT_EQ(
        std::vector<std::string>(q.begin(), q.begin() + 7),
        (std::vector<std::string>{"xyolbos", "xyolbos1", "xyolbos2", "xyolbos3", "xyolbos4", "xyolbos5", "xyolbos6"}));
    EXPECT_EQ(kinds(g.Yollar, 7), "xDx");
    EXPECT_EQ(g.yol_sayısı, 3);
    EXPECT_EQ(g.BosYollar.size(), 21u);
    EXPECT_EQ(g.DoluYollar.size(), 57u);
    EXPECT_EQ(g.Füzeler.size(), 5u);
    EXPECT_EQ(g.Tanklar.size(), 5u);
    EXPECT_EQ(g.Parçalar.size(), 4u);
    // yolbos22 and Full1 .. Full5 never enter a list or the queue.
    for (const char* n : {"xyolbos22", "Dolu_Full1", "Dolu_Full2", "Dolu_Full3", "Dolu_Full4", "Dolu_Full5"}) {
        const SceneObject* s = &obj(n);
        EXPECT_FALSE(g.queued(s)) << n;
        for (auto* l : {&g.BosYollar, &g.DoluYollar})
            EXPECT_TRUE(std::none_of(l->begin(), l->end(), [s](auto& r) { return r.get() == s; })) << n;
    }
    // Every catalogue segment is in its list or in the queue, once.
    std::multiset<const SceneObject*> all;
    for (auto* l : {&g.Yollar, &g.BosYollar, &g.DoluYollar, &g.Füzeler, &g.Tanklar, &g.Parçalar})
        for (auto& r : *l) all.insert(r.get());
    EXPECT_EQ(all.size(), 7u + 3u + 21u + 57u + 5u + 5u + 4u);
    for (auto* s : all) EXPECT_EQ(all.count(s), 1u) << s->name();
}

TEST_F(YolYapımTest, creation_appends_to_lists_the_scene_prefills) {
    load(catalogueObjects(
        false, {{"BosYollar", json::array({"@s22"})}, {"Yollar", json::array({"@s40"})}, {"yol_sayısı", 1}}));
    Yol_Yapım& g = gen();
    EXPECT_EQ(g.Yollar.size(), 10u);  // the scene's queue entry is dropped
    EXPECT_EQ(g.Yollar[0]->name(), "xyolbos");
    EXPECT_EQ(kinds(g.Yollar, 7), "DxD");  // odd counter first: full, empty, full
    EXPECT_EQ(g.yol_sayısı, 4);
}

TEST_F(YolYapımTest, yol_yükle_appends_only_while_the_queue_holds_nine_or_fewer) {
    Yol_Yapım& g = gen();
    g.Yol_Yükle();
    EXPECT_EQ(g.Yollar.size(), 10u);
    EXPECT_EQ(g.yol_sayısı, 3);
    g.Yollar.pop_back();
    g.Yol_Yükle();  // odd counter: a full segment
    ASSERT_EQ(g.Yollar.size(), 10u);
    EXPECT_EQ(kindOf(g.Yollar.back()->name()), 'D');
    EXPECT_EQ(g.yol_sayısı, 4);
}

TEST_F(YolYapımTest, the_schedule_appends_its_batches_by_the_counter) {
    struct Case {
        int32_t count;
        bool itemsQueued;
        std::string appended;  // kinds, in order
        int32_t after;
    };
    const Case cases[] = {
        {15, false, "Px", 17},       {45, false, "Px", 47},         {30, false, "xDxxxxFT", 37},
        {60, false, "xDxxxxFT", 67}, {100, true, "", 100},          {100, false, "xIx", 102},
        {300, false, "xIx", 302},    {300, true, "xDxxxxFT", 307},   // the piece step then reads 307
        {16, false, "", 16},         {-30, false, "xDxxxxFT", -23},  // a negative multiple still counts
    };
    for (const Case& c : cases) {
        load(catalogueObjects());
        Yol_Yapım& g = gen();
        if (c.itemsQueued) g.Yollar.push_back(g.İtemler);
        const size_t before = g.Yollar.size();
        scheduleAt(c.count);
        EXPECT_EQ(kinds(g.Yollar, before), c.appended) << "counter " << c.count;
        EXPECT_EQ(g.yol_sayısı, c.after) << "counter " << c.count;
    }
}

TEST_F(YolYapımTest, the_rocket_batch_lengthens_the_queue_to_eighteen_and_the_next_eight_passes_append_nothing) {
    Yol_Yapım& g = gen();
    scheduleAt(30);
    ASSERT_EQ(g.Yollar.size(), 18u);
    EXPECT_EQ(g.yol_sayısı, 37);
    for (int pass = 0; pass < 8; ++pass) {
        SceneObject& rear = *g.Yollar[0];
        g.Yol_Isaret(rear);
        EXPECT_EQ(g.Yollar.size(), 17u - static_cast<size_t>(pass)) << "pass " << pass;
    }
    EXPECT_EQ(g.yol_sayısı, 37);
    g.Yol_Isaret(*g.Yollar[0]);  // back at 9: one append
    EXPECT_EQ(g.Yollar.size(), 10u);
    EXPECT_EQ(g.yol_sayısı, 38);
}

TEST_F(YolYapımTest, a_member_draw_that_hits_a_queued_member_draws_again_and_counts_every_draw) {
    // Only Füze5 is left in its list; Tank, Tank1 .. Tank3 are queued, only Tank4 is left.
    bool sawRedraw = false;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        engine.services().random.reseed(seed);
        load(catalogueObjects());
        Yol_Yapım& g = gen();
        queueFrom(g.Füzeler, 4);
        queueFrom(g.Tanklar, 4);
        scheduleAt(30);
        ASSERT_EQ(g.Yollar.size(), 10u + 8u + 8u);
        EXPECT_EQ(g.Yollar[g.Yollar.size() - 2]->name(), "F_Füze5");
        EXPECT_EQ(g.Yollar.back()->name(), "T_Tank4");
        EXPECT_TRUE(g.Füzeler.empty());
        // Six list draws, then one count per rocket draw; the tank draws count nothing.
        const int rocketDraws = g.yol_sayısı - 36;
        EXPECT_GE(rocketDraws, 1);
        sawRedraw = sawRedraw || rocketDraws > 1;
    }
    EXPECT_TRUE(sawRedraw) << "eight seeds never redrew from a list of one in five";
}

TEST_F(YolYapımTest, a_member_draw_with_every_member_queued_ends_and_appends_nothing) {
    Yol_Yapım& g = gen();
    queueFrom(g.Füzeler, 5);
    queueFrom(g.Tanklar, 5);
    queueFrom(g.Parçalar, 4);
    const size_t before = g.Yollar.size();
    scheduleAt(30);  // rocket batch without a rocket or a tank to draw
    EXPECT_EQ(kinds(g.Yollar, before), "xDxxxx");
    EXPECT_EQ(g.yol_sayısı, 36);
    scheduleAt(45);  // piece batch without a piece
    EXPECT_EQ(kinds(g.Yollar, before), "xDxxxxx");
    EXPECT_EQ(g.yol_sayısı, 46);
}

TEST_F(YolYapımTest, the_return_rule_goes_by_the_first_character_of_the_name) {
    struct Case {
        const char* name;
        const char* list;  // "" for no list
    };
    const Case cases[] = {{"xBos", "BosYollar"}, {"Fxx", "Füzeler"},    {"fxx", "DoluYollar"}, {"Txx", "Tanklar"},
                          {"txx", "DoluYollar"}, {"Pxx", "Parçalar"},   {"pxx", "DoluYollar"}, {"İtem", ""},
                          {"Ixx", "DoluYollar"}, {"Xxx", "DoluYollar"}, {"Dolu", "DoluYollar"}};
    for (const Case& c : cases) {
        load(catalogueObjects());
        Yol_Yapım& g = gen();
        SceneObject& rear = *g.Yollar[0];
        rear.setName(c.name);
        const auto before = std::make_tuple(g.BosYollar.size(), g.DoluYollar.size(), g.Füzeler.size(), g.Tanklar.size(),
                                            g.Parçalar.size());
        g.Yollar.pop_back();  // room for one append after the pass, so it is counted separately
        g.Yol_Isaret(rear);
        auto in = [&rear](const Yol_Yapım::List& l) {
            return std::count_if(l.begin(), l.end(), [&](auto& r) { return r.get() == &rear; });
        };
        const std::string list = c.list;
        EXPECT_EQ(in(g.BosYollar), list == "BosYollar" ? 1 : 0) << c.name;
        EXPECT_EQ(in(g.DoluYollar), list == "DoluYollar" ? 1 : 0) << c.name;
        EXPECT_EQ(in(g.Füzeler), list == "Füzeler" ? 1 : 0) << c.name;
        EXPECT_EQ(in(g.Tanklar), list == "Tanklar" ? 1 : 0) << c.name;
        EXPECT_EQ(in(g.Parçalar), list == "Parçalar" ? 1 : 0) << c.name;
        if (list.empty()) {
            // The items segment goes to no list; only the replacement draw changed a list.
            EXPECT_EQ(g.Füzeler.size(), std::get<2>(before));
            EXPECT_EQ(g.Tanklar.size(), std::get<3>(before));
            EXPECT_EQ(g.Parçalar.size(), std::get<4>(before));
            EXPECT_EQ(g.BosYollar.size() + g.DoluYollar.size() + 1, std::get<0>(before) + std::get<1>(before));
        }
    }
}

TEST_F(YolYapımTest, handing_back_a_standard_segment_lays_the_next_seventy_ahead_of_the_foremost) {
    Yol_Yapım& g = gen();
    for (int i = 0; i < 7; ++i)
        g.Yollar[static_cast<size_t>(i)]->setPosition(Vec3(71.0f - 70.0f * i, -18.6f, -15.306f));
    SceneObject& next = *g.Yollar[7];
    g.Yol_Isaret(*g.Yollar[0]);
    EXPECT_EQ(g.odak.get(), &next);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FLOAT_EQ(next.position().x, -419.0f);
    EXPECT_FLOAT_EQ(next.position().y, -18.6f);
    EXPECT_FLOAT_EQ(next.position().z, -15.306f);
    EXPECT_TRUE(sameRotation(next.rotation(), eulerToQuat(Vec3(-90, 0, 90))));
    EXPECT_EQ(g.Yollar[6].get(), &next);
    EXPECT_EQ(g.Yollar.size(), 10u);  // one removed, one appended
}

TEST_F(YolYapımTest, a_piece_lies_seventy_plus_35_3_ahead_and_the_next_segment_35_3_ahead_of_it) {
    Yol_Yapım& g = gen();
    const float X = -349.0f;
    g.Yollar[6]->setPosition(Vec3(X, -18.6f, -15.306f));
    SceneObject& piece = obj("PY2");
    g.Parçalar.erase(std::find_if(g.Parçalar.begin(), g.Parçalar.end(), [&](auto& r) { return r.get() == &piece; }));
    g.Yollar.insert(g.Yollar.begin() + 7, &piece);
    g.Yol_Isaret(*g.Yollar[0]);
    const float px = (X + -70.0f) + -35.3f;
    EXPECT_EQ(piece.position().x, px);
    EXPECT_FLOAT_EQ(piece.position().y, -33.0f);
    EXPECT_FLOAT_EQ(piece.position().z, -49.3f);
    EXPECT_TRUE(sameRotation(piece.rotation(), identityQuat()));
    EXPECT_TRUE(piece.activeSelf());

    SceneObject& after = *g.Yollar[7];
    ASSERT_NE(after.name()[0], 'P');
    g.Yol_Isaret(*g.Yollar[0]);
    EXPECT_EQ(after.position().x, px + -35.3f);
    EXPECT_FLOAT_EQ(after.position().y, -18.6f);
    EXPECT_FLOAT_EQ(after.position().z, -15.306f);
    EXPECT_TRUE(sameRotation(after.rotation(), eulerToQuat(Vec3(-90, 0, 90))));
}

TEST_F(YolYapımTest, a_piece_after_a_piece_is_not_laid_out) {
    Yol_Yapım& g = gen();
    SceneObject& p1 = obj("PY1");
    SceneObject& p2 = obj("PY2");
    g.Parçalar.clear();
    g.Yollar[6] = &p1;  // the foremost laid segment is a piece ...
    g.Yollar[7] = &p2;  // ... and so is the next one
    const Vec3 before = p2.position();
    g.Yol_Isaret(*g.Yollar[0]);
    ASSERT_EQ(g.Yollar[5].get(), &p1);
    EXPECT_FALSE(p2.activeSelf());
    EXPECT_EQ(p2.position(), before);
}

TEST_F(YolYapımTest, a_segment_handed_back_and_drawn_again_stands_only_at_the_tail) {
    Yol_Yapım& g = gen();
    g.BosYollar.clear();
    g.Yollar.pop_back();  // nine queued after the pass: the replacement is drawn
    g.yol_sayısı = 4;     // even: an empty segment
    SceneObject& rear = *g.Yollar[0];
    g.Yol_Isaret(rear);
    EXPECT_EQ(g.Yollar.back().get(), &rear);
    EXPECT_EQ(std::count_if(g.Yollar.begin(), g.Yollar.end(), [&](auto& r) { return r.get() == &rear; }), 1);
    EXPECT_TRUE(g.BosYollar.empty());
}

TEST_F(YolYapımTest, an_empty_list_draws_nothing) {
    Yol_Yapım& g = gen();
    g.BosYollar.clear();
    g.Yollar.pop_back();
    g.yol_sayısı = 4;
    g.Yol_Yükle();
    EXPECT_EQ(g.Yollar.size(), 9u);
    EXPECT_EQ(g.yol_sayısı, 4);
}

TEST_F(YolYapımTest, yol_isaret_with_too_short_a_queue_fails_with_a_message) {
    Yol_Yapım& g = gen();
    g.Yollar.resize(7);
    try {
        g.Yol_Isaret(*g.Yollar[0]);
        FAIL() << "no error";
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("holds 7"), std::string::npos) << e.what();
    }
}

TEST_F(YolYapımTest, yol_üret_appends_a_candidate_or_the_next_empty_segment_of_its_cycle) {
    Yol_Yapım& g = gen();
    const std::set<std::string> candidates = {"Dolu_YOL1",  "Dolu_YOL2",  "Dolu_YOL3", "Dolu_YOL4",  "Dolu_YOL5",
                                              "Dolu_YOL6",  "Dolu_Çpz1",  "Dolu_Çpz2", "Dolu_Full1", "Dolu_Full2",
                                              "Dolu_Full3", "Dolu_Full4", "Dolu_Full5"};
    // Counter 4: odd after the step, a candidate is drawn; none is on the road, so it is appended.
    g.yol_sayısı = 4;
    g.yol_üret(0);
    EXPECT_EQ(g.yol_sayısı, 5);
    EXPECT_GE(g.y, 5);
    EXPECT_LE(g.y, 17);
    EXPECT_EQ(candidates.count(g.Yollar.back()->name()), 1u);
    EXPECT_EQ(g.Yollar.size(), 11u);

    // Counter 5: even after the step, the empty-segment cycle offers yolbos7 (b = 7).
    g.yol_üret(0);
    EXPECT_EQ(g.yol_sayısı, 6);
    EXPECT_EQ(g.b, 8);
    EXPECT_EQ(g.Yollar.back()->name(), "xyolbos7");

    // A candidate that is laid on the road makes it step again: the cycle appends instead.
    for (auto& n : candidates) obj(n).setActive(true);
    g.yol_üret(0);
    EXPECT_EQ(g.yol_sayısı, 8);
    EXPECT_EQ(g.b, 9);
    EXPECT_EQ(g.Yollar.back()->name(), "xyolbos8");
}

TEST_F(YolYapımTest, the_empty_cycle_skips_queued_segments_but_moves_on) {
    Yol_Yapım& g = gen();
    g.b = 31 + 3;  // offers yolbos3, which is queued
    g.yol_sayısı = 1;
    const size_t before = g.Yollar.size();
    g.yol_üret(0);
    EXPECT_EQ(g.Yollar.size(), before);
    EXPECT_EQ(g.b, 35);
    g.yol_sayısı = 1;
    g.b = 22;  // yolbos22 is offered by this cycle
    g.yol_üret(0);
    EXPECT_EQ(g.Yollar.back()->name(), "xyolbos22");
}

}  // namespace
}  // namespace zy::test
