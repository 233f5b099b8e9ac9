// Solid contacts: resting without drift or jitter, and the begin / stay / end events with the
// partners that end them (separation, deactivation, disabling, destruction).
#include "tests/platform/physics/physics_fixture.h"

namespace zy::test {

TEST_F(PhysicsTest, a_box_comes_to_rest_and_stays_put_for_a_thousand_steps) {
    for (bool sleep : {true, false}) {
        SCOPED_TRACE(sleep ? "sleeping allowed" : "never sleeping");
        Engine e(physicsRegistry(), EngineDesc{});
        std::unique_ptr<Scene> s = e.newScene();
        SceneObject& ground = s->create("ground");
        ground.setLocalPosition({0, -1, 0});
        ground.add<BoxCollider>().setSize({100, 2, 100});
        SceneObject& a = s->create("a");
        a.setLocalPosition({3, 2, -4});
        a.add<BoxCollider>().setSize({2, 2, 2});
        a.add<RigidBody>();
        SceneObject& b = s->create("b");  // a smaller box on top of it
        b.setLocalPosition({3.2f, 4, -4.1f});
        b.add<BoxCollider>().setSize({1, 1, 1});
        b.add<RigidBody>();
        e.services().scene.setGravity({0, -500, 0});
        e.adoptScene(std::move(s));
        PhysicsSettings set;
        set.allowSleep = sleep;
        e.physics().setSettings(set);
        for (int i = 0; i < 50; ++i) e.frame(0.02f);
        const Vec3 pa = a.position(), pb = b.position();
        EXPECT_NEAR(pa.y, 1.0f, 0.003f);
        EXPECT_NEAR(pb.y, 2.5f, 0.006f);
        float fastest = 0.0f;
        for (int i = 0; i < 1000; ++i) {
            e.frame(0.02f);
            fastest = std::max(
                {fastest, glm::length(a.get<RigidBody>()->velocity()), glm::length(b.get<RigidBody>()->velocity())});
        }
        EXPECT_LT(fastest, 0.01f);                         // no jitter
        EXPECT_LT(glm::length(a.position() - pa), 1e-3f);  // no drift
        EXPECT_LT(glm::length(b.position() - pb), 1e-3f);
        EXPECT_EQ(a.get<RigidBody>()->sleeping(), sleep);
    }
}

TEST_F(PhysicsTest, contact_begins_once_stays_every_step_and_ends_on_separation) {
    SceneObject& ground = box("ground", {0, -1, 0}, {100, 2, 100});
    SceneObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1});
    addBody(crate);
    log(ground);
    log(crate);
    start();
    steps(30);
    EXPECT_EQ(hits(crate).lines.front(), at(1, "begin", "ground"));
    EXPECT_EQ(hits(crate).count("begin"), 1);
    EXPECT_EQ(hits(crate).count("stay"), 29);  // steps 2..30, sleeping ones included
    EXPECT_TRUE(hits(crate).has(at(30, "stay", "ground")));
    EXPECT_TRUE(hits(ground).has(at(30, "stay", "crate")));  // the static side hears it too
    // Thrown up in step 31 (which still starts touching): the contact ends in step 32, and
    // begins again on landing.
    body(crate).setVelocity({0, 60, 0});
    steps(2);
    EXPECT_EQ(hits(crate).lines.back(), at(32, "end", "ground"));
    steps(30);
    EXPECT_EQ(hits(crate).count("begin"), 2);
    EXPECT_EQ(hits(crate).count("end"), 1);
}

namespace {
enum class Removal { Deactivate, Disable, DeactivateParent, Destroy, DestroyParent };
}

TEST_F(PhysicsTest, a_partner_that_leaves_ends_the_contact_on_the_next_step_and_can_begin_again) {
    const struct {
        const char* name;
        Removal how;
    } cases[] = {{"deactivated", Removal::Deactivate},
                 {"collider disabled", Removal::Disable},
                 {"parent deactivated", Removal::DeactivateParent},
                 {"destroyed", Removal::Destroy},
                 {"parent destroyed", Removal::DestroyParent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e(physicsRegistry(), EngineDesc{});
        std::unique_ptr<Scene> s = e.newScene();
        // A held box (no gravity, frozen) with a static pad touching its side.
        SceneObject& held = s->create("held");
        held.add<BoxCollider>().setSize({1, 1, 1});
        RigidBody& b = held.add<RigidBody>();
        b.setUseGravity(false);
        Constraints frozen;
        for (int i = 0; i < 3; ++i) frozen.freezePosition[i] = frozen.freezeRotation[i] = true;
        b.setConstraints(frozen);
        SceneObject& holder = s->create("holder");
        SceneObject& pad = s->create("pad", &holder);
        pad.setLocalPosition({1, 0, 0});
        pad.add<BoxCollider>().setSize({1, 1, 1});
        HitLog& heard = attach<HitLog>(held, "HitLog");
        e.adoptScene(std::move(s));
        for (int i = 0; i < 5; ++i) e.frame(0.02f);
        ASSERT_EQ(heard.count("begin"), 1);
        ASSERT_EQ(heard.count("stay"), 4);
        switch (c.how) {
            case Removal::Deactivate:
                pad.setActive(false);
                break;
            case Removal::Disable:
                pad.get<BoxCollider>()->setEnabled(false);
                break;
            case Removal::DeactivateParent:
                holder.setActive(false);
                break;
            case Removal::Destroy:
                e.services().scene.destroy(pad);
                break;
            case Removal::DestroyParent:
                e.services().scene.destroy(holder);
                break;
        }
        e.frame(0.02f);
        EXPECT_EQ(heard.lines.back(), "6 end pad");
        e.frame(0.02f);
        EXPECT_EQ(heard.lines.back(), "6 end pad");  // nothing more while it is gone
        if (c.how == Removal::Destroy || c.how == Removal::DestroyParent) continue;
        switch (c.how) {
            case Removal::Deactivate:
                pad.setActive(true);
                break;
            case Removal::Disable:
                pad.get<BoxCollider>()->setEnabled(true);
                break;
            default:
                holder.setActive(true);
                break;
        }
        e.frame(0.02f);
        EXPECT_EQ(heard.lines.back(), "8 begin pad");
        e.frame(0.02f);
        EXPECT_EQ(heard.lines.back(), "9 stay pad");
    }
}

TEST_F(PhysicsTest, leaving_and_coming_back_within_one_frame_still_ends_and_begins_the_contact) {
    SceneObject& ground = box("ground", {0, -1, 0}, {100, 2, 100});
    SceneObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1});
    addBody(crate);
    log(crate);
    start();
    steps(3);
    ground.setActive(false);
    ground.setActive(true);
    steps(1);
    const size_t n = hits(crate).lines.size();
    EXPECT_EQ(hits(crate).lines[n - 2], at(4, "end", "ground"));
    EXPECT_EQ(hits(crate).lines[n - 1], at(4, "begin", "ground"));
}

TEST_F(PhysicsTest, contacts_need_a_dynamic_body_and_name_the_other_body_object) {
    box("ground", {0, -1, 0}, {100, 2, 100});
    // Kinematic on static, kinematic on kinematic: no contacts.
    SceneObject& k1 = box("k1", {0, 0.5f, 0}, {1, 1, 1});
    addBody(k1, 1.0f, true);
    SceneObject& k2 = box("k2", {0, 1.5f, 0}, {1, 1, 1});
    addBody(k2, 1.0f, true);
    log(k1);
    // A dynamic body whose collider sits on a child: the body's object hears, and its partners
    // are told the body's object.
    SceneObject& cart = building->create("cart");
    cart.setLocalPosition({5, 1, 0});
    addBody(cart);
    box("wheel", {0, -0.5f, 0}, {1, 1, 1}, &cart);
    log(cart);
    SceneObject& rider = box("rider", {0, 2.5f, 0}, {1, 1, 1});  // dynamic on kinematic
    addBody(rider);
    log(rider);
    start();
    steps(20);
    EXPECT_TRUE(hits(k1).lines.empty());
    EXPECT_EQ(hits(rider).count("begin"), 1);
    EXPECT_TRUE(hits(rider).has(at(20, "stay", "k2")));
    EXPECT_TRUE(hits(cart).has(at(20, "stay", "ground")));
    EXPECT_NEAR(cart.position().y, 1.0f, 0.003f);
}

}  // namespace zy::test

namespace zy::test {

TEST_F(PhysicsTest, collider_changes_made_while_running_take_effect_at_the_next_step) {
    SceneObject& pad = box("pad", {0, -0.5f, 0}, {4, 1, 4});
    SceneObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1});
    addBody(crate);
    log(crate);
    // A cart held up and upright, its collider on a child, a ball resting on that collider.
    SceneObject& cart = building->create("cart");
    RigidBody& cartBody = addBody(cart);
    cartBody.setUseGravity(false);
    Constraints held;
    held.freezePosition[1] = true;
    for (bool& f : held.freezeRotation) f = true;
    cartBody.setConstraints(held);
    SceneObject& hull = box("hull", {20, 10, 0}, {2, 1, 2}, &cart);
    SceneObject& ball = box("ball", {20, 11.0f, 0}, {1, 1, 1});
    addBody(ball);
    start();
    steps(5);
    // Resized: the pad's top rises by one, and the crate with it.
    {
        Vec3 size = col(pad).size();
        size.y = 3.0f;
        col(pad).setSize(size);
    }
    steps(15);
    EXPECT_NEAR(crate.position().y, 1.5f, 0.01f);
    // Turned into a trigger: the contact ends, the crate (resting a hair inside) enters the
    // volume, in the same step, and falls through.
    col(pad).setTrigger(true);
    steps(1);
    const auto& l = hits(crate).lines;
    EXPECT_EQ(std::vector<std::string>(l.end() - 2, l.end()),
              (std::vector<std::string>{at(21, "end", "pad"), at(21, "enter", "pad")}));
    steps(10);
    EXPECT_LT(crate.position().y, 0.0f);
    // Re-parented away from its body: the collider stays where it is, static, and holds the
    // ball up; the body drives on without it.
    hull.setParent(nullptr);
    cartBody.setVelocity({0, 0, 10});
    steps(10);
    EXPECT_NEAR(cart.position().z, 2.0f, 1e-3f);
    EXPECT_EQ(hull.position(), Vec3(20, 10, 0));
    EXPECT_NEAR(ball.position().y, 11.0f, 0.01f);
    EXPECT_NEAR(ball.position().z, 0.0f, 0.01f);
}

}  // namespace zy::test

namespace zy::test {

// Small boxes thrown at a thin wall at 40 units a step, spinning up to the speed cap, arriving at
// different times of a step: every one stays on the near side.
// A resting pair keeps its contact points while neither box changes; any change to the ground's
// box (its size, its centre, its place), with the box on it not moving at all, is met at once.
TEST_F(PhysicsTest, a_box_resting_awake_follows_its_ground_when_the_ground_alone_changes) {
    const struct {
        const char* what;
        void (*change)(SceneObject& ground);
    } cases[] = {
        {"taller",
         [](SceneObject& g) {
             g.get<BoxCollider>()->setSize({100, 3, 100});
         }},  // top 0 -> 0.5
        {"centre raised",
         [](SceneObject& g) {
             g.get<BoxCollider>()->setCenter({0, 0.5f, 0});
         }},
        {"moved up",
         [](SceneObject& g) {
             g.setPosition({0, -0.5f, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e(physicsRegistry(), EngineDesc{});
        std::unique_ptr<Scene> s = e.newScene();
        SceneObject& ground = s->create("ground");
        ground.setLocalPosition({0, -1, 0});
        ground.add<BoxCollider>().setSize({100, 2, 100});
        SceneObject& a = s->create("a");
        a.setLocalPosition({0, 1.5f, 0});
        a.add<BoxCollider>().setSize({2, 2, 2});
        a.add<RigidBody>();
        e.services().scene.setGravity({0, -500, 0});
        e.adoptScene(std::move(s));
        PhysicsSettings set;
        set.allowSleep = false;
        e.physics().setSettings(set);
        for (int i = 0; i < 60; ++i) e.frame(0.02f);  // at rest: its pose no longer changes
        ASSERT_NEAR(a.position().y, 1.0f, 0.003f);
        c.change(ground);
        for (int i = 0; i < 60; ++i) e.frame(0.02f);
        EXPECT_NEAR(a.position().y, 1.5f, 0.005f);
    }
}

TEST(PhysicsFastBodies, spinning_small_boxes_at_forty_units_a_step_do_not_pass_a_thin_wall) {
    const struct { float wall, box; } sizes[] = {{0.1f, 0.2f}, {0.2f, 0.5f}, {0.5f, 1.0f}};
    for (const auto& size : sizes) {
        for (int k = 0; k < 25; ++k) {
            SCOPED_TRACE("wall " + std::to_string(size.wall) + ", box " + std::to_string(size.box) + ", case " +
                         std::to_string(k));
            Engine e(physicsRegistry(), EngineDesc{});
            std::unique_ptr<Scene> s = e.newScene();
            SceneObject& wall = s->create("wall");
            wall.add<BoxCollider>().setSize({size.wall, 30, 30});
            SceneObject& box = s->create("box");
            box.setLocalPosition({-200.0f - 8.0f * static_cast<float>(k % 5), 0.3f * static_cast<float>(k % 3), -0.2f});
            box.setLocalRotation(eulerToQuat({10.0f * static_cast<float>(k), 20, 30}));
            box.add<BoxCollider>().setSize({size.box, size.box * 0.8f, size.box * 0.6f});
            RigidBody& b = box.add<RigidBody>();
            b.setAngularDrag(0.0f);
            e.services().scene.setGravity({0, -500, 0});
            e.adoptScene(std::move(s));
            b.setVelocity({2000, 0, 0});
            b.setAngularVelocity({static_cast<float>(k % 7) * 8 - 20, static_cast<float>(k % 5) * 12 - 20, 50});
            for (int i = 0; i < 30; ++i) e.frame(0.02f);
            EXPECT_LT(box.position().x, -0.5f * size.wall);
        }
    }
}

TEST_F(PhysicsTest, two_boxes_pressed_together_while_moving_as_one_keep_their_contact_under_them) {
    // No gravity: the upper box is pushed down onto the lower one every step, and both travel
    // sideways at 20 u/s, so their contact is carried along with them (not made again) while it
    // holds the push. Its points must travel too: left behind, the push would turn the boxes.
    SceneObject& lower = box("lower", {0, 0, 0}, {1, 1, 1});
    SceneObject& upper = box("upper", {0, 1, 0}, {1, 1, 1});
    for (SceneObject* o : {&lower, &upper}) addBody(*o).setVelocity({20, 0, 0});
    start(Vec3(0.0f));
    for (int s = 0; s < 60; ++s) {
        body(upper).addForce({0, -200, 0});
        steps(1);
        const float gap = upper.position().y - lower.position().y - 1.0f;
        ASSERT_NEAR(gap, 0.0f, 5e-3f) << "step " << step();
        for (SceneObject* o : {&lower, &upper})
            ASSERT_GT(std::fabs(o->rotation().w), 1.0f - 1e-6f) << o->name() << " turned by step " << step();
    }
    EXPECT_NEAR(lower.position().x, 24.0f, 0.05f);
    EXPECT_NEAR(upper.position().x - lower.position().x, 0.0f, 1e-3f);
    EXPECT_LT(lower.position().y, -5.0f);  // pushed down together
}

}  // namespace zy::test
