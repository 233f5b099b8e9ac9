// The engine's service components: advertisements, the object pool and the device's requests.
#include <gtest/gtest.h>

#include "platform/services/ads.h"
#include "platform/services/device_requests.h"
#include "platform/services/object_pool.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

TEST(AdService, becomes_ready_a_set_real_time_after_initialise_and_again_after_a_show) {
    // Two seconds until an advertisement is ready and three seconds of showing, which at 1/32 s a
    // step are 64 and 96 steps.
    AdService ads(AdService::Settings{2.0f, 3.0f});
    EXPECT_FALSE(ads.isReady("video"));
    ads.initialise("1234567", false);
    const float dt = 1.0f / 32.0f;  // exact in binary, so the counts below are exact
    // 63 steps are 1.96875 s, one step short of ready; the next one completes the two seconds.
    for (int i = 0; i < 63; ++i) ads.advance(dt);
    EXPECT_FALSE(ads.isReady("video"));
    ads.advance(dt);
    EXPECT_TRUE(ads.isReady("video"));
    ads.show();
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ads.isReady("video"));
    ads.initialise("1234567", false);  // a reloaded scene initialises again: nothing changes
    // These 96 steps end the show. The wait for the next advertisement starts only then, so it
    // takes another 64 steps before one is ready.
    for (int i = 0; i < 96; ++i) ads.advance(dt);
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(ads.isReady("video"));
    for (int i = 0; i < 64; ++i) ads.advance(dt);
    EXPECT_TRUE(ads.isReady("video"));
    ads.forceReady(false);
    EXPECT_FALSE(ads.isReady("video"));
}

TEST(ObjectPool, hands_out_free_copies_then_grows_only_when_allowed) {
    // Each setting gets an engine of its own, so no copies are left over from the run before.
    for (bool grow : {false, true}) {
        Engine e(testRegistry(), quietDesc());
        json tmpl = {{"name", "piece"}, {"id", "t"}};
        // The template sits under an inactive parent and so is not active itself, while a copy
        // taken from the pool must be active in the hierarchy.
        json holder = {{"name", "templates"}, {"active", false}, {"children", json::array({tmpl})}};
        json pool = {
            {"name", "pool"},
            {"components", json::array({{{"type", "ObjectPool"}, {"prefab", "@t"}, {"size", 2}, {"grow", grow}}})}};
        e.loadSceneJson({{"objects", json::array({holder, pool})}}, "pool.json");
        ObjectPool& p = *e.scene().find("pool")->get<ObjectPool>();
        SceneObject* a = p.take(Vec3(0, -18.6f, -15.306f), eulerToQuat(Vec3(-90, 0, 90)));
        SceneObject* b = p.take(Vec3(-70, -18.6f, -15.306f), identityQuat());
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_TRUE(a->activeInHierarchy());
        EXPECT_NEAR(b->position().x, -70.0f, 1e-4f);
        // Both members are out, so a third take gives null from a fixed pool and a new object from
        // one that may grow.
        SceneObject* c = p.take(Vec3(-140, 0, 0), identityQuat());
        EXPECT_EQ(c != nullptr, grow);
        a->setActive(false);
        // Being inactive is what makes a member free. A growing pool too must hand it out again
        // before it builds another.
        EXPECT_EQ(p.take(Vec3(1, 1, 1), identityQuat()), a);  // a freed member is taken again
    }
}

TEST(DeviceRequests, vibrations_wait_for_the_front_end_in_order_cut_to_a_second_and_the_switch_drops_them) {
    DeviceRequests d;
    EXPECT_FALSE(d.canVibrate()) << "a device cannot vibrate unless its front end says so";
    d.vibrate(40);
    d.vibrate(5000);
    d.vibrate(0);  // nothing to feel
    // The 0 is left out, the 5000 is cut to the limit and the order stays. Taking also empties the
    // queue, as the next line checks.
    EXPECT_EQ(d.takeVibrations(), (std::vector<int>{40, DeviceRequests::kMaxVibrationMs}));
    EXPECT_TRUE(d.takeVibrations().empty());
    for (int i = 1; i <= 20; ++i) d.vibrate(i);  // a front end that takes none keeps the latest few
    const std::vector<int> kept = d.takeVibrations();
    ASSERT_EQ(kept.size(), DeviceRequests::kMaxPending);
    // The newest request is the last one kept, so it is the oldest that are dropped when the queue
    // is full.
    EXPECT_EQ(kept.back(), 20);
    d.vibrate(30);
    // Switching off drops the 30 already waiting, and the request made while off is not queued
    // either.
    d.setVibrationOn(false);
    d.vibrate(30);
    EXPECT_TRUE(d.takeVibrations().empty());
    // 2 from the start, 20 from the loop and 1 before the switch went off; the zero and the one
    // asked while off do not count.
    EXPECT_EQ(d.vibrationsAsked(), 23);
    d.setVibrationOn(true);
    d.vibrate(30);
    EXPECT_EQ(d.takeVibrations(), std::vector<int>{30});
}

}  // namespace
}  // namespace zy::test
