// The list-driven generator: its seven-segment cycle and its gated per-frame rule.
#include "game/road/list_generator.h"

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

using game::Yol_Yapım_List;

// Builds a small scene in code and checks how the generator fills its list, first by direct calls
// and then through frames. The scene holds seven inactive segments, a tank and the generator
// object, whose settings point at the others by id. Tests that call the generator directly need no
// frames; the per-frame rule also depends on izin and on the positions of the tank and the
// generator.
class YolYapımListTest : public GameTest {
protected:
    YolYapımListTest() : GameTest(kScreenFrame) {}
    void SetUp() override {
        json objects = json::array();
        json settings = {{"tank", "@tank"}};
        for (int i = 0; i < 7; ++i) {
            // The first segment has no digit, so i = 0 gives id yolbos and object name xyolbos,
            // while i = 3 gives yolbos3 and xyolbos3. Settings use the id, obj() the name.
            const std::string s = i == 0 ? "yolbos" : num("yolbos", i);
            objects.push_back(object("x" + s, {{"id", s}, {"active", false}}));
            settings[s] = "@" + s;
        }
        objects.push_back(object("tankfbx", {{"id", "tank"}, {"position", {-61, -39.71, 0}}}));
        objects.push_back(withScript(object("Liste", {{"position", {0, 0, 0}}}), "Yol_Yapım_List", settings));
        load(objects);
    }
    Yol_Yapım_List& gen() { return get<Yol_Yapım_List>("Liste"); }
    std::vector<std::string> listNames() {
        std::vector<std::string> out;
        for (auto& r : gen().Yollar) out.push_back(r->name());
        return out;
    }
};

TEST_F(YolYapımListTest, creation_activates_yolbos_and_leaves_the_list_empty) {
    EXPECT_TRUE(obj("xyolbos").activeSelf());
    EXPECT_FALSE(obj("xyolbos1").activeSelf());
    EXPECT_TRUE(gen().Yollar.empty());
    EXPECT_EQ(gen().yol_sayısı, 6);
}

TEST_F(YolYapımListTest, yol_isaret_appends_the_cycle_and_logs_each_time) {
    for (int i = 0; i < 3; ++i) gen().Yol_Isaret();
    EXPECT_EQ(listNames(), (std::vector<std::string>{"xyolbos1", "xyolbos2", "xyolbos3"}));
    const auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Yol İzni Alındı"), 3);
}

TEST_F(YolYapımListTest, the_cycle_of_seven_repeats_without_skipping) {
    // Eight calls are one more than the cycle is long, so the last one shows the wrap: xyolbos1 is
    // listed twice.
    for (int i = 0; i < 8; ++i) gen().yol_üret(0);
    EXPECT_EQ(listNames(), (std::vector<std::string>{"xyolbos1", "xyolbos2", "xyolbos3", "xyolbos4", "xyolbos5",
                                                     "xyolbos6", "xyolbos", "xyolbos1"}));
    gen().b = -3;  // a negative position appends nothing
    gen().yol_üret(0);
    EXPECT_EQ(gen().Yollar.size(), 8u);
}

TEST_F(YolYapımListTest, the_per_frame_rule_waits_for_its_gate) {
    // Only the positions change here; izin keeps its initial value, unlike in the next test.
    obj("tankfbx").setPosition(Vec3(-500, 0, 0));
    frames(5);
    EXPECT_TRUE(gen().Yollar.empty());
    EXPECT_EQ(prefInt("YOL"), 0);
}

TEST_F(YolYapımListTest, the_per_frame_rule_keeps_its_index_inside_the_list) {
    gen().izin = true;
    obj("Liste").setPosition(Vec3(10, 0, 0));
    obj("tankfbx").setPosition(Vec3(-61, 0, 0));  // 71 ahead of the generator
    frames(2);
    // No entry at index 1 in the first two frames: the list only grows.
    EXPECT_EQ(prefInt("YOL"), 0);
    // One append per frame: sizes 1, 2 and then 3, so index 1 is first there when the third frame
    // starts.
    EXPECT_EQ(gen().Yollar.size(), 2u);
    EXPECT_TRUE(errors().empty());
    frames(1);
    EXPECT_EQ(prefInt("YOL"), 1);  // index 1 existed at the start of the frame
    EXPECT_EQ(gen().Yollar.size(), 3u);
    SceneObject& laid = *gen().Yollar[1];
    // The x is taken from the generator's own position: 10 - 420 = -410.
    EXPECT_TRUE(near3(laid.position(), Vec3(10 - 420, -18.6f, -15.306f)));
    EXPECT_TRUE(sameRotation(laid.rotation(), eulerToQuat(Vec3(-90, 0, 90))));
    frames(30);
    EXPECT_LT(static_cast<size_t>(prefInt("YOL")), gen().Yollar.size());
    const auto lines = logLines();
    // One line per frame, 2 + 1 + 30 = 33, and the logged number stays 6 while the list grows.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "yol  sayısı: 6"), 33);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace zy::test
