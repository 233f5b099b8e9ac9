// Trigger volumes: entry once per overlap, again after leaving, who hears it, which pairs count,
// and fast movers that must not skip a thin volume.
#include "tests/platform/physics/physics_fixture.h"

namespace zy::test {

TEST_F(PhysicsTest, trigger_entry_is_reported_once_per_overlap_and_again_after_leaving) {
    SceneObject& barrel = trigger("barrel", {0, 0, 0}, {4, 4, 4});
    SceneObject& missile = box("missile", {-10, 0, 0}, {1, 1, 1});
    addBody(missile, 1.0f, /*kinematic=*/true);
    StepMover& m = mover(missile, {0.5f, 0, 0});
    log(barrel);
    log(missile);
    start();
    steps(40);  // x from -10 to 10: through the barrel once
    EXPECT_EQ(hits(barrel).lines, std::vector<std::string>{at(16, "enter", "missile")});  // x = -2 at step 16
    EXPECT_EQ(hits(missile).lines, std::vector<std::string>{at(16, "enter", "barrel")});
    m.perStep = {-0.5f, 0, 0};
    steps(40);
    EXPECT_EQ(hits(barrel).count("enter"), 2);
    EXPECT_EQ(hits(barrel).lines.back(), at(56, "enter", "missile"));  // back at x = 2
}

TEST_F(PhysicsTest, trigger_entry_needs_a_body_on_one_side_and_reaches_the_body_object) {
    // Static through static: never.
    trigger("zone", {0, 0, 0}, {4, 4, 4});
    SceneObject& wall = box("wall", {-6, 0, 0}, {1, 1, 1});
    mover(wall, {0.5f, 0, 0});
    log(wall);
    // A dynamic body (no gravity) whose collider sits on a child falls through two volumes: the
    // body's object hears each entry, and the volumes hear of the child collider's object.
    SceneObject& cart = building->create("cart");
    cart.setLocalPosition({0, 10, 20});
    addBody(cart).setUseGravity(false);
    box("hull", {0, 0, 0}, {1, 1, 1}, &cart);
    log(cart);
    SceneObject& upper = trigger("upper", {0, 4, 20}, {2, 2, 2});
    SceneObject& lower = trigger("lower", {0, -4, 20}, {2, 2, 2});
    log(upper);
    log(lower);
    start();
    body(cart).setVelocity({0, -50, 0});
    steps(30);
    EXPECT_TRUE(hits(wall).lines.empty());
    ASSERT_EQ(hits(cart).count("enter"), 2);
    EXPECT_NE(hits(cart).lines[0].find(" enter upper"), std::string::npos);
    EXPECT_NE(hits(cart).lines[1].find(" enter lower"), std::string::npos);
    ASSERT_EQ(hits(upper).lines.size(), 1u);
    EXPECT_NE(hits(upper).lines[0].find(" enter hull"), std::string::npos);
    EXPECT_EQ(hits(lower).lines.size(), 1u);
}

TEST_F(PhysicsTest, a_trigger_that_comes_back_while_overlapping_is_entered_again) {
    SceneObject& zone = trigger("zone", {0, 0, 0}, {4, 4, 4});
    SceneObject& probe = box("probe", {0, 0, 0}, {1, 1, 1});
    addBody(probe, 1.0f, true);
    log(probe);
    start();
    steps(5);
    EXPECT_EQ(hits(probe).count("enter"), 1);
    zone.setActive(false);
    steps(3);
    zone.setActive(true);
    steps(3);
    EXPECT_EQ(hits(probe).lines, (std::vector<std::string>{at(1, "enter", "zone"), at(9, "enter", "zone")}));
}

namespace {
struct Fast {
    const char* name;
    float moverSize;  // along x
    Vec3 moverStep;   // per physics step
    float zoneSize;   // along x
    Vec3 zoneStep;    // the zone's own motion per step (a scrolling road, a rocket)
    float start;      // the mover's starting x (the zone starts at 0)
    int entries;
    bool skipsAtSteps;  // no step finds the two overlapping: only a sweep sees the pass
};
}  // namespace

TEST_F(PhysicsTest, fast_movers_do_not_pass_through_a_trigger) {
    const Fast cases[] = {
        // The missile mover: 2.5 units a step into a 4-unit volume.
        {"2.5 per step, 4-unit trigger", 1.0f, {2.5f, 0, 0}, 4.0f, {0, 0, 0}, -9.7f, 1, false},
        // 2.5 a step against a volume coming the other way as fast: 5 units a step relative,
        // and the steps fall on either side of it.
        {"2.5 per step against an oncoming trigger", 0.2f, {2.5f, 0, 0}, 4.0f, {-2.5f, 0, 0}, -12.3f, 1, true},
        // A thin missile in flight (7.5 a step) against the road scrolling towards it.
        {"7.5 per step, thin", 0.3f, {7.5f, 0, 0}, 4.0f, {-1.5f, 0, 0}, -20.5f, 1, true},
        // Jumping farther than any motion is a teleport: nothing in between is entered.
        {"teleport", 1.0f, {60.0f, 0, 0}, 4.0f, {0, 0, 0}, -30.0f, 0, true},
    };
    for (const Fast& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e(physicsRegistry(), EngineDesc{});
        std::unique_ptr<Scene> s = e.newScene();
        SceneObject& zone = s->create("zone");
        auto& zc = zone.add<BoxCollider>();
        zc.setSize({c.zoneSize, 4, 4});
        zc.setTrigger(true);
        attach<StepMover>(zone, "StepMover").perStep = c.zoneStep;
        SceneObject& missile = s->create("missile");
        missile.setLocalPosition({c.start, 0, 0});
        missile.add<BoxCollider>().setSize({c.moverSize, 0.5f, 0.5f});
        missile.add<RigidBody>().setKinematic(true);
        attach<StepMover>(missile, "StepMover").perStep = c.moverStep;
        HitLog& heard = attach<HitLog>(zone, "HitLog");
        e.adoptScene(std::move(s));
        bool overlappedAtAStep = false;
        for (int i = 0; i < 12; ++i) {
            e.frame(0.02f);
            const float dx = std::fabs(missile.position().x - zone.position().x);
            if (dx < (c.zoneSize + c.moverSize) / 2) overlappedAtAStep = true;
        }
        EXPECT_EQ(heard.count("enter"), c.entries);
        EXPECT_EQ(overlappedAtAStep, !c.skipsAtSteps);
    }
}

}  // namespace zy::test
